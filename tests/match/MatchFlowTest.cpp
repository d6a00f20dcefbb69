#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/MatchClients.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::LoopbackGameServer;
using testing_support::MatchClientsTest;

namespace {

constexpr uint32_t kRoomView = 1000;
constexpr uint32_t kViewA = 2000;
constexpr uint32_t kViewB = 2001;
constexpr int kIdA = 7;
constexpr int kIdB = 8;

constexpr const char* kFreeRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":2,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";

NetArgs FighterValues(const std::string& name, int networkId) {
    return {name, networkId, "",   "[]", 0, "[]", "[]", "[]", 0, 0, 0,  0, 0,
            "",   "{}",      "[]", 1,    1, 1,    1,    name, 0, 0, "", 0};
}

std::string Title(FlexibleWindow* dialog) {
    GameObject* text = UI::Find(dialog->gameObject, "Window/Background/Tittle/Text");
    return text ? text->GetComponent<Text>()->PlainText() : "";
}

GameObject* FooterButton(FlexibleWindow* dialog, const std::string& label) {
    GameObject* row = UI::Find(dialog->gameObject, "Window/Background/Buttons/Viewport/Content");
    if (!row) return nullptr;
    for (int i = 0; i < row->transform.ChildCount(); ++i) {
        GameObject* child = row->transform.GetChild(i)->gameObject;
        GameObject* text = UI::Find(child, "Text");
        if (child->ActiveInHierarchy() && text && text->GetComponent<Text>()->PlainText() == label)
            return child;
    }
    return nullptr;
}

class MatchFlowTest : public MatchClientsTest {
protected:
    void SetUp() override {
        ConnectBoth();
        if (HasFatalFailure()) return;
        server->ForwardStates(false);
    }

    std::string Scene(Client& c) {
        return In(c, [] { return SceneManager::GetActiveScene().name; });
    }
    FlexibleWindow* Dialog(Client& c) {
        return In(c, [] { return FlexibleWindow::Instance(); });
    }
    // The dialog is open with that title once its open animation has run.
    bool Showing(Client& c, const std::string& title) {
        return In(c, [&] {
            FlexibleWindow* d = FlexibleWindow::Instance();
            return d && d->IsOpenned && !d->OnAnimation && Title(d) == title;
        });
    }
    bool Click(Client& c, const std::string& label) {
        return In(c, [&] {
            GameObject* button = FooterButton(FlexibleWindow::Instance(), label);
            return button && UI::Click(button);
        });
    }
    bool ClickClose(Client& c) {
        return In(c, [&] {
            return UI::Click(
                UI::Find(FlexibleWindow::Instance()->gameObject, "Window/Background/Close"));
        });
    }
    BasePlayerInstance* Fighter(Client& c, uint32_t view) {
        return In(c, [view]() -> BasePlayerInstance* {
            NetworkView* v = GameNetwork::Instance().FindView(view);
            return v ? v->GetComponent<BasePlayerInstance>() : nullptr;
        });
    }
    size_t Respawns(int client) {
        size_t n = 0;
        for (const auto& call : server->CallsNamed("RespawPlayer"))
            if (call.viewId == kRoomView && call.client == client) ++n;
        return n;
    }

    // Both enter the free room, the server creates the match room and both join its group.
    void JoinRoom() {
        for (Client* c : {&a, &b})
            server->SendCallTo(c->number, 1, "Vesk_ConnectedToRoom",
                               {kFreeRoom, false, false, Vector2{1, 2}});
        ASSERT_TRUE(
            RunUntil([&] { return Scene(a) == "Multiplayer" && Scene(b) == "Multiplayer"; }));
        MakeArenas();
        CreateRoom(kRoomView);
        for (Client* c : {&a, &b})
            server->SendCallTo(c->number, 1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        ASSERT_TRUE(
            RunUntil([&] { return a.networkClient->IsPlaying && b.networkClient->IsPlaying; }));
    }
};

TEST_F(MatchFlowTest, TwoPlayersJoinSpawnFightRespawnAndLeaveToTheMenu) {
    JoinRoom();
    if (HasFatalFailure()) return;

    // A free match offers the spawn window; its button asks the server for the fighter.
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Spawn") && Showing(b, "Spawn"); }));
    ASSERT_TRUE(Click(a, "Spawn"));
    ASSERT_TRUE(Click(b, "Spawn"));
    ASSERT_TRUE(RunUntil([&] { return Respawns(a.number) == 1 && Respawns(b.number) == 1; }));

    // The server creates both fighters and completes their spawn.
    server->CreateForAll(kViewA, a.number, "Player", FighterValues("Ann", kIdA));
    server->CreateForAll(kViewB, b.number, "Player", FighterValues("Bo", kIdB));
    ASSERT_TRUE(RunUntil([&] {
        return Fighter(a, kViewA) && Fighter(b, kViewA) && Fighter(a, kViewB) && Fighter(b, kViewB);
    }));
    server->SendCallToAll(kViewA, "OnSpawnComplete", {true});
    server->SendCallToAll(kViewB, "OnSpawnComplete", {true});
    auto spawned = [&](Client& c, uint32_t view) {
        return In(c, [&] { return Fighter(c, view)->Configuration()->SpawnComplete; });
    };
    ASSERT_TRUE(RunUntil([&] {
        return spawned(a, kViewA) && spawned(a, kViewB) && spawned(b, kViewA) && spawned(b, kViewB);
    }));
    EXPECT_FALSE(Fighter(b, kViewB)->IgnoreDamage());

    // B is defeated: the server offers the respawn, which comes 1 s later as the spawn window.
    server->SendCallTo(b.number, kRoomView, "SetRespawEnabled", {R"([{"item_id":85,"amount":2}])"});
    ASSERT_TRUE(RunUntil([&] {
        return In(b, [] { return GameplayManager::Instance()->ItemInventory().size() == 1; });
    }));
    EXPECT_FALSE(Showing(b, "Spawn"));
    ASSERT_TRUE(RunUntil([&] { return Showing(b, "Spawn"); }));
    ASSERT_TRUE(Click(b, "Spawn"));
    ASSERT_TRUE(RunUntil([&] { return Respawns(b.number) == 2; }));

    // Both leave through the pause window; the server confirms and both go back to the menu.
    server->OnCall("AbandonarPartida",
                   [](LoopbackGameServer& s, const LoopbackGameServer::Call& c) {
                       s.SendCallTo(c.client, 1, "AbandonarPartidaCallback", {0});
                   });
    for (Client* c : {&a, &b}) {
        In(*c, [] { GameplayManager::Instance()->Pause(); });
        ASSERT_TRUE(RunUntil([&] { return Showing(*c, "Pause"); }));
        EXPECT_TRUE(In(*c, [] { return GameplayManager::Instance()->Paused; }));
        ASSERT_TRUE(Click(*c, "Leave Room"));
    }
    ASSERT_TRUE(RunUntil([&] { return Scene(a) == "Main" && Scene(b) == "Main"; }));
    EXPECT_EQ(server->CountCalls("AbandonarPartida"), 2u);

    // Nothing of the match is left: no manager, no room, no fighter, nothing more on the wire.
    RunUntil([] { return false; }, 0.5);
    for (Client* c : {&a, &b}) {
        EXPECT_FALSE(c->networkClient->IsPlaying);
        EXPECT_EQ(In(*c, [] { return GameplayManager::Instance(); }), nullptr);
        EXPECT_EQ(RoomOf(*c), nullptr);
        EXPECT_EQ(Fighter(*c, kViewA), nullptr);
        EXPECT_EQ(Fighter(*c, kViewB), nullptr);
        EXPECT_EQ(In(*c, [] { return GameNetwork::Instance().FindView(kRoomView); }), nullptr);
    }
    size_t calls = server->Calls().size();
    RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(server->Calls().size(), calls);
    EXPECT_EQ(Scene(a), "Main");
}

TEST_F(MatchFlowTest, TheScoreFailureBoxAnswersTheServerEitherWay) {
    JoinRoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Spawn"); }));
    In(a, [] { FlexibleWindow::Instance()->Close(nullptr); });
    ASSERT_TRUE(
        RunUntil([&] { return In(a, [] { return !FlexibleWindow::Instance()->IsOpenned; }); }));

    server->SendCallTo(a.number, 1, "OnRequestFail", {3});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Error"); }));
    ASSERT_TRUE(Click(a, "Confirm"));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("OnRequestFailResult") == 1; }));
    EXPECT_EQ(server->CallsNamed("OnRequestFailResult")[0].args, (NetArgs{true}));

    server->SendCallTo(a.number, 1, "OnRequestFail", {3});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Error"); }));
    ASSERT_TRUE(ClickClose(a));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("OnRequestFailResult") == 2; }));
    EXPECT_EQ(server->CallsNamed("OnRequestFailResult")[1].args, (NetArgs{false}));
}

}  // namespace
