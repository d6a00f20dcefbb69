#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/StaticComponents.h"
#include "core/UserAnimationInventory.h"
#include "core/UserAttributePointsInventory.h"
#include "core/UserData.h"
#include "core/UserOutfitInventory.h"
#include "core/UserProfile.h"
#include "core/UserTechniqueInventory.h"
#include "core/UserTransformationInventory.h"
#include "core/WebRecords.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerHealth.h"
#include "fighters/PlayerConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "match/NetworkSync.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/InventoryElement.h"
#include "records/UserTechnique.h"
#include "tests/support/MatchClients.h"
#include "tests/support/TestEngine.h"
#include "ui/BaseHUDBar.h"
#include "ui/FlexibleText.h"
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

constexpr const char* kRankedRoom =
    R"({"N":"Ranked","P":"","M":1,"ID":43,"MP":2,"CP":2,"IA":false,"R":true,"TM":false,"GM":1,"UG":true,"MV":0})";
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

    // Both enter the room, the server creates the match room and both join its group.
    void JoinRoom(bool ranked = false) {
        if (ranked) {
            // A ranked room is entered through the queue, whose answer loads the arena.
            for (Client* c : {&a, &b})
                In(*c, [] {
                    StaticComponents::instance->networkClient->RequestRankedMatch(
                        [] { SceneManager::LoadScene("Multiplayer"); });
                });
        }
        for (Client* c : {&a, &b})
            server->SendCallTo(c->number, 1, "Vesk_ConnectedToRoom",
                               {ranked ? kRankedRoom : kFreeRoom, ranked, false, Vector2{1, 2}});
        ASSERT_TRUE(
            RunUntil([&] { return Scene(a) == "Multiplayer" && Scene(b) == "Multiplayer"; }));
        CreateRoom(kRoomView);
        for (Client* c : {&a, &b})
            server->SendCallTo(c->number, 1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        ASSERT_TRUE(
            RunUntil([&] { return a.networkClient->IsPlaying && b.networkClient->IsPlaying; }));
    }
};

// Two clients side by side in one process: each finds its own arena's match flow, which its
// room's reactions reach.
TEST_F(MatchFlowTest, EachClientFindsItsOwnMatchFlow) {
    JoinRoom();
    if (HasFatalFailure()) return;
    GameplayManager* ofA = In(a, [] { return GameplayManager::Instance(); });
    GameplayManager* ofB = In(b, [] { return GameplayManager::Instance(); });
    ASSERT_NE(ofA, nullptr);
    EXPECT_NE(ofA, ofB);
    EXPECT_EQ(ofB, In(b, [] { return GameObject::FindObjectOfType<GameplayManager>(); }));
}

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

    // A hits B: the server's damage lowers B's health, and B's report reaches A's copy of B.
    server->Relay("SyncHealth", "OnSyncHealth");
    server->SendCallTo(b.number, kViewB, "OnDamage", {0.4f, kIdA});
    ASSERT_TRUE(RunUntil([&] {
        return In(a, [&] { return Fighter(a, kViewB)->Health()->HealthReference() < 1; });
    }));
    EXPECT_NEAR(Fighter(b, kViewB)->Health()->Life(), 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(Fighter(a, kViewB)->Health()->HealthReference(), 0.6f);
    EXPECT_FLOAT_EQ(Fighter(a, kViewA)->Health()->Life(), 1.0f);

    // The next hit kills B, whose client reports the death with A's id as the killer.
    server->SendCallTo(b.number, kViewB, "OnDamage", {0.6f, kIdA});
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("Death") == 1; }));
    EXPECT_TRUE(Fighter(b, kViewB)->Dead);
    EXPECT_EQ(server->CallsNamed("Death")[0].client, b.number);
    EXPECT_EQ(server->CallsNamed("Death")[0].args, (NetArgs{kIdA}));

    // B is defeated: the server offers the respawn, which comes 1 s later as the spawn window.
    server->SendCallTo(b.number, kRoomView, "SetRespawEnabled", {R"([{"item_id":85,"amount":2}])"});
    ASSERT_TRUE(RunUntil([&] {
        return In(b, [] { return GameplayManager::Instance()->ItemInventory().size() == 1; });
    }));
    EXPECT_FALSE(Showing(b, "Spawn"));
    ASSERT_TRUE(RunUntil([&] { return Showing(b, "Spawn"); }));
    ASSERT_TRUE(Click(b, "Spawn"));
    ASSERT_TRUE(RunUntil([&] { return Respawns(b.number) == 2; }));

    // Both leave through the pause window; the server confirms and both go back to the menu,
    // without an advert in a free match.
    int adverts = 0;
    for (Client* c : {&a, &b})
        In(*c, [&] {
            GameplayManager::Instance()->reactions.requestInterstitial =
                [&adverts](std::function<void()> done) {
                    ++adverts;
                    done();
                };
        });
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
    EXPECT_EQ(adverts, 0);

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

TEST_F(MatchFlowTest, EachNewFighterOfThePlayerIsUnhurtUntilTheServerCompletesItsSpawn) {
    JoinRoom();
    if (HasFatalFailure()) return;
    // A first life, then the fighter the server makes after a respawn.
    for (uint32_t view : {kViewB, kViewB + 10}) {
        SCOPED_TRACE(view);
        server->CreateForAll(view, b.number, "Player", FighterValues("Bo", kIdB));
        ASSERT_TRUE(RunUntil([&] { return Fighter(b, view) != nullptr; }));
        BasePlayerInstance* mine = Fighter(b, view);
        EXPECT_TRUE(mine->IgnoreDamage());
        // A hit before the spawn completes does nothing; one after it lands.
        server->SendCallTo(b.number, view, "OnDamage", {0.3f, kIdA});
        server->SendCallTo(b.number, view, "OnSpawnComplete", {true});
        ASSERT_TRUE(RunUntil([&] { return mine->Configuration()->SpawnComplete; }));
        EXPECT_FALSE(mine->IgnoreDamage());
        EXPECT_FLOAT_EQ(mine->Health()->Life(), 1.0f);
        server->SendCallTo(b.number, view, "OnDamage", {0.3f, kIdA});
        ASSERT_TRUE(RunUntil([&] { return mine->Health()->Life() < 1; }));
        EXPECT_NEAR(mine->Health()->Life(), 0.7f, 1e-5);
        server->SendDestroy(view);
        ASSERT_TRUE(RunUntil([&] { return Fighter(b, view) == nullptr; }));
    }
}

// A hostile server moves fighters far out: the client keeps every position it takes from the
// server within the arena (the sample map's bounds, x -20 to 20 and y -4 to 8, widened by 10), and
// its fighters' probes go on without a fault.
TEST_F(MatchFlowTest, PositionsFromTheServerStayWithinTheArena) {
    JoinRoom();
    if (HasFatalFailure()) return;
    server->CreateForAll(kViewA, a.number, "Player", FighterValues("Ann", kIdA));
    ASSERT_TRUE(RunUntil([&] { return Fighter(a, kViewA) && Fighter(b, kViewA); }));
    BasePlayerInstance* owner = Fighter(a, kViewA);
    BasePlayerInstance* copy = Fighter(b, kViewA);
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Row {
        const char* call;
        Vector2 to;
        Vector2 placed;
    };
    const std::vector<Row> rows = {
        {"TeleportToPos", {1e7f, 1e7f}, {30, 18}},
        {"OnPipeTeleport", {-1e7f, -1e7f}, {-30, -14}},
        {"TeleportToPos", {kMax, -kMax}, {30, -14}},
        {"OnPipeTeleport", {3, 2}, {3, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.call) + " to " + std::to_string(row.to.x));
        server->SendCallTo(a.number, kViewA, row.call, {row.to});
        server->SendCallTo(b.number, kViewA, row.call, {row.to});
        for (BasePlayerInstance* f : {owner, copy}) {
            Client& c = f == owner ? a : b;
            // Where the teleport put it (the owner falls from there at once).
            ASSERT_TRUE(RunUntil([&] {
                return In(c, [&] { return f->NetworkSync()->target.XY() == row.placed; });
            })) << f->NetworkSync()->target.x
                << ", " << f->NetworkSync()->target.y;
        }
        // The fighters' probes and bodies run a moment where they were put.
        for (int i = 0; i < 30; ++i) Tick(0.02);
        for (BasePlayerInstance* f : {owner, copy}) {
            Vector3 p = f->transform->Position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
    // A state far out puts the copy at the arena's edge, and the next one brings it back (both
    // stamped after the last teleport).
    RunPaced(0.3);
    const double now = server->Now();
    server->SendStateTo(b.number, kViewA, {Vector3{-kMax, kMax, 0}, Vector3{}}, now - 0.2);
    ASSERT_TRUE(RunUntil([&] { return copy->transform->Position().XY() == Vector2{-30, 18}; }));
    server->SendStateTo(b.number, kViewA, {Vector3{1, 2, 0}, Vector3{}}, now - 0.1);
    ASSERT_TRUE(RunUntil([&] { return copy->transform->Position().XY() == Vector2{1, 2}; }));
}

// The health a copy shows is what its owner's client reported, kept within none and full.
TEST_F(MatchFlowTest, ACopyShowsTheReportedHealthWithinNoneAndFull) {
    JoinRoom();
    if (HasFatalFailure()) return;
    server->CreateForAll(kViewA, a.number, "Player", FighterValues("Ann", kIdA));
    ASSERT_TRUE(RunUntil([&] { return Fighter(b, kViewA) != nullptr; }));
    BasePlayerInstance* copy = Fighter(b, kViewA);
    ASSERT_NE(copy->UserBar(), nullptr);
    constexpr float kMax = std::numeric_limits<float>::max();
    const std::vector<std::pair<float, float>> reports = {{0.4f, 0.4f}, {-kMax, 0}, {2.5f, 1},
                                                          {-0.1f, 0},   {kMax, 1},  {0.75f, 0.75f}};
    for (const auto& [reported, shown] : reports) {
        SCOPED_TRACE(reported);
        server->SendCallTo(b.number, kViewA, "OnSyncHealth", {reported});
        ASSERT_TRUE(RunUntil([&] { return copy->Health()->HealthReference() == shown; }))
            << copy->Health()->HealthReference();
        EXPECT_EQ(copy->UserBar()->health, shown);
    }
}

// A peer's outfit of 800 pieces, each with both colours outside the palette: the fighter is
// built with the pieces' own colours, and each client says so in one line.
TEST_F(MatchFlowTest, AnOutfitOfManyBadColoursIsReportedInOneLinePerCreation) {
    JoinRoom();
    if (HasFatalFailure()) return;
    std::string outfit = "[";
    for (int i = 0; i < 800; ++i)
        outfit += std::string(i ? "," : "") +
                  R"({"ItemId":2,"Type":1,"Layer":0,"ColorData":[999,-5],"originType":1})";
    outfit += "]";
    NetArgs values = FighterValues("Ann", kIdA);
    values[5] = outfit;
    testing_support::LogCapture log;
    server->CreateForAll(kViewA, a.number, "Player", values);
    ASSERT_TRUE(RunUntil([&] { return Fighter(a, kViewA) && Fighter(b, kViewA); }));
    std::vector<std::string> outfitLines;
    for (const std::string& line : log.lines)
        if (line.find("outfit") != std::string::npos || line.find("colour") != std::string::npos)
            outfitLines.push_back(line);
    ASSERT_EQ(outfitLines.size(), 2u) << "one on each client; " << log.All().substr(0, 2000);
    for (const std::string& line : outfitLines) {
        EXPECT_NE(line.find("outfit of 800 entries: 1600 colours replaced by their pieces' "
                            "defaults"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("palette position 999 of colour slot 0 is outside the palette"),
                  std::string::npos)
            << line;
    }
}

TEST_F(MatchFlowTest, NoStateOfThePlayersFighterGoesOutOnceItHasLeftTheRoom) {
    JoinRoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Spawn"); }));
    ASSERT_TRUE(Click(a, "Spawn"));
    server->CreateForAll(kViewA, a.number, "Player", FighterValues("Ann", kIdA));
    ASSERT_TRUE(RunUntil([&] { return Fighter(a, kViewA) != nullptr; }));
    // The fighter streams its state while it plays.
    RunPaced(0.5);
    ASSERT_GT(server->StatesFrom(a.number).size(), 2u);

    // The player leaves through the pause window; the server takes its time to answer.
    In(a, [] { GameplayManager::Instance()->Pause(); });
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Pause"); }));
    ASSERT_TRUE(Click(a, "Leave Room"));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("AbandonarPartida") == 1; }));
    RunPaced(0.6);
    ASSERT_NE(Fighter(a, kViewA), nullptr) << "the fighter is still there";
    const double left = server->CallsNamed("AbandonarPartida")[0].timestamp;
    size_t after = 0;
    for (const auto& state : server->StatesFrom(a.number))
        if (state.timestamp > left) ++after;
    EXPECT_EQ(after, 0u) << "states written after the leave";

    server->SendCallTo(a.number, 1, "AbandonarPartidaCallback", {0});
    ASSERT_TRUE(RunUntil([&] { return Scene(a) == "Main"; }));
}

std::vector<std::string> Texts(FlexibleWindow* dialog) {
    std::vector<std::string> out;
    for (auto* element : dialog->gameObject->GetComponentsInChildren<FlexibleText>())
        if (element->gameObject->ActiveInHierarchy()) out.push_back(element->text->PlainText());
    return out;
}

TEST_F(MatchFlowTest, ARankedMatchRunsItsRoundsToTheScoreRequestAndLeavesThroughAnAdvert) {
    JoinRoom(true);
    if (HasFatalFailure()) return;
    int adverts = 0;
    std::vector<std::string> results;
    In(a, [&] {
        GameplayManager::Instance()->reactions.requestInterstitial =
            [&adverts](std::function<void()> done) {
                ++adverts;
                done();
            };
        StaticComponents::instance->networkClient->onRoomResult =
            [&results](const std::string& data, bool ranked) {
                results.push_back(data + (ranked ? " ranked" : " free"));
            };
    });
    auto sentByA = [&](const char* method) {
        size_t n = 0;
        for (const auto& call : server->CallsNamed(method))
            if (call.client == a.number) ++n;
        return n;
    };

    // The ready window, and readiness reported.
    ASSERT_TRUE(
        RunUntil([&] { return Showing(a, "loading") && sentByA("ReadyToRankedMode") == 1; }));
    EXPECT_EQ(In(a, [&] { return Texts(Dialog(a)); }),
              std::vector<std::string>{"Waiting for your opponent..."});
    // The round starts: the window closes and the fighter is asked for.
    server->SendCallTo(a.number, kRoomView, "OnReadyToRankedMode", {0});
    ASSERT_TRUE(RunUntil([&] { return Respawns(a.number) == 1; }));
    EXPECT_FALSE(In(a, [&] { return Dialog(a)->IsOpenned; }));

    // A won round shows the winner; 1 s later the next round is asked for.
    server->SendCallTo(a.number, kRoomView, "OnUserWinRound", {"Ann", false});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "result"); }));
    EXPECT_EQ(In(a, [&] { return Texts(Dialog(a)); }),
              std::vector<std::string>{"Ann wins the round!"});
    ASSERT_TRUE(RunUntil([&] { return sentByA("ReadyToRankedMode") == 2; }));
    server->SendCallTo(a.number, kRoomView, "OnReadyToRankedMode", {1});
    ASSERT_TRUE(RunUntil([&] { return Respawns(a.number) == 2; }));

    // A tie shows no name; the opponent left meanwhile, so the wait ends with the winner check.
    server->SendCallTo(a.number, kRoomView, "OnUserWinRound", {"", true});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "result"); }));
    EXPECT_EQ(In(a, [&] { return Texts(Dialog(a)); }),
              std::vector<std::string>{"This round is a tie!"});
    server->SendCallTo(a.number, kRoomView, "OnOpponentLeftRankedMatch", {true});
    ASSERT_TRUE(RunUntil([&] { return sentByA("CheckForWinner") >= 1; }));
    RunUntil([] { return false; }, 1.5);
    EXPECT_EQ(sentByA("ReadyToRankedMode"), 2u);

    // The match result closes the round window first; closing it asks for the score, without
    // the double reward.
    server->SendCallTo(a.number, kRoomView, "OnUserWinMatch", {"Ann"});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Result"); }));
    EXPECT_EQ(In(a, [&] { return Texts(Dialog(a)); }),
              std::vector<std::string>{"Ann wins the match!"});
    ASSERT_TRUE(ClickClose(a));
    ASSERT_TRUE(RunUntil([&] { return sentByA("RequestScoreOnServer") == 1; }));
    EXPECT_EQ(server->CallsNamed("RequestScoreOnServer")[0].args, (NetArgs{false}));

    // The result goes to the game-over step; leaving a ranked match tries an advert first.
    server->SendCallTo(a.number, 1, "OnRoomResult", {R"({"kill":1})", "[]"});
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0], R"({"kill":1} ranked)");
    In(a, [] { GameplayManager::Instance()->RequestLoadMainScene(); });
    ASSERT_TRUE(RunUntil([&] { return Scene(a) == "Main"; }));
    EXPECT_EQ(adverts, 1);
    // Back in the menu the player plays no more, though the match ended without an abandon.
    EXPECT_FALSE(a.networkClient->IsPlaying);
}

// A winner's name is a player's: the round and match windows show its markup as written.
TEST_F(MatchFlowTest, TheWinnersNameIsShownAsWrittenNotAsMarkup) {
    JoinRoom(true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "loading"); }));
    const std::string name = "<color=red>Bo</color>";
    server->SendCallTo(a.number, kRoomView, "OnUserWinRound", {name, false});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "result"); }));
    EXPECT_EQ(In(a, [&] { return Texts(Dialog(a)); }),
              std::vector<std::string>{name + " wins the round!"});
    server->SendCallTo(a.number, kRoomView, "OnUserWinMatch", {name});
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Result"); }));
    EXPECT_EQ(In(a, [&] { return Texts(Dialog(a)); }),
              std::vector<std::string>{name + " wins the match!"});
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

namespace {

// The arena's spawn button sends the selected character slot: its name, id, race, alignment and
// vocation, and what its stores hold.
TEST_F(MatchFlowTest, TheSpawnButtonSendsTheSelectedSlotsRecords) {
    struct Expected {
        std::string outfit;
        std::string points;
    } expected;
    In(a, [&] {
        StaticComponents* hub = StaticComponents::instance.Get();
        hub->UserProfile()->SetSocialKey("account-a");
        UserData& slots = *hub->UserData();
        slots.RegisterCharacter("First", "the first character", 1, 1, 1, 1, true);
        auto slot = slots.RegisterCharacter("Tig", "the second character", 2, 1, 1, 2, true);
        UserOutfitInventory::instance->RegisterInventory(*hub->gameSettings->GetRace(2), 2);
        slots.SetSlot(*slot);
        slots.Load();
        UserTechniqueInventory::instance->EquipTechnique(4, 1, {2, 3});
        UserAnimationInventory::instance->Register(AnimationType::energy, 2);
        UserAttributePointsInventory::instance->Equip(AttributeType::Defense);
        UserTransformationInventory::instance->RegisterTransformationIndex(
            hub->gameSettings->transformations.at(0), 1);
        expected.outfit = WriteInventoryElements(UserOutfitInventory::instance->OutfitInventory());
        expected.points = R"([{"Amount":1,"Type":2}])";
    });
    JoinRoom();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Showing(a, "Spawn"); }));
    ASSERT_TRUE(Click(a, "Spawn"));
    ASSERT_TRUE(RunUntil([&] { return Respawns(a.number) == 1; }));
    const NetArgs v = server->CallsNamed("RespawPlayer").at(0).args;
    ASSERT_EQ(v.size(), 21u);
    EXPECT_EQ(v[0], NetValue("Tig"));
    EXPECT_EQ(v[2], NetValue(expected.points));
    EXPECT_EQ(v[3], NetValue(2)) << "slot id";
    EXPECT_NE(expected.outfit, "[]");
    EXPECT_EQ(v[4], NetValue(expected.outfit));
    EXPECT_EQ(v[6], NetValue(R"([{"Id":4,"colorData":[2,3],"helperId":-1,"slotIndex":1}])"));
    EXPECT_EQ(v[7], NetValue("[0,1]")) << "transformation levels";
    EXPECT_EQ(v[9], NetValue(2)) << "energy variant";
    EXPECT_EQ(v[15], NetValue(2)) << "race";
    EXPECT_EQ(v[16], NetValue(1)) << "alignment";
    EXPECT_EQ(v[17], NetValue(2)) << "vocation";
    EXPECT_EQ(v[18], NetValue(1)) << "transformation id";
}

}  // namespace
