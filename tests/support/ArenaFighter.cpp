#include "tests/support/ArenaFighter.h"

#include <gtest/gtest.h>

#include "fighters/PlayerInstance.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "ui/FlexibleWindow.h"
#include "world/MapController.h"

using namespace platform;

namespace testing_support {
namespace {

constexpr uint32_t kRoomView = 1000;
constexpr const char* kFreeRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";

GameObject* SpawnButton() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return nullptr;
    GameObject* row = UI::Find(dialog->gameObject, "Window/Background/Buttons/Viewport/Content");
    for (int i = 0; row && i < row->transform.ChildCount(); ++i) {
        GameObject* child = row->transform.GetChild(i)->gameObject;
        GameObject* text = UI::Find(child, "Text");
        if (child->ActiveInHierarchy() && text &&
            text->GetComponent<Text>()->PlainText() == "Spawn")
            return child;
    }
    return nullptr;
}

}  // namespace

NetArgs ArenaFighterTest::Values(const std::string& outfit, const std::string& upgrades) {
    return {"Ann", kOwnId, "",   upgrades, 3, outfit, "[]", "[]",       1, 1, 1,  0, 0,
            "",    "{}",   "[]", 0,        1, 1,      1,    "Ann slot", 0, 0, "", 0};
}

PlayerInstance* ArenaFighterTest::OwnFighter() {
    NetworkView* view = GameNetwork::Instance().FindView(kOwnView);
    return view ? view->GetComponent<PlayerInstance>() : nullptr;
}

void ArenaFighterTest::EnterArena(const NetArgs& values) {
    server = engine().AddSystem<LoopbackGameServer>();
    server->WelcomeWithPlayerId(kOwnId);
    server->OnWelcome([](LoopbackGameServer& s) { s.SendCall(1, "ConectadoComSucesso", {3}); });
    LoadScene("Main");
    ASSERT_TRUE(ConnectHub(server->Port()));
    if (inTheMenus) inTheMenus();
    server->SendCall(1, "Vesk_ConnectedToRoom", {kFreeRoom, false, false, Vector2{-12, 1}});
    ASSERT_TRUE(engine().RunUntil([] {
        return SceneManager::GetActiveScene().name == "Multiplayer" && MapController::instance;
    }));
    server->CreateForAll(kRoomView, LoopbackGameServer::kNoClient, "Room", {42});
    ASSERT_TRUE(engine().RunUntil([] { return Room::instance.Get() != nullptr; }));
    server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
    ASSERT_TRUE(engine().RunUntil([] { return SpawnButton() != nullptr; }));
    ASSERT_TRUE(UI::Click(SpawnButton()));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("RespawPlayer") > 0; }));
    server->CreateForAll(kOwnView, 0, "Player", values, {-12, 0.05f, 0});
    ASSERT_TRUE(engine().RunUntil([] { return OwnFighter() && OwnFighter()->Grounded; }));
    server->SendCall(kOwnView, "OnSpawnComplete", {true});
    ASSERT_TRUE(engine().RunUntil([] { return !OwnFighter()->IgnoreDamage(); }));
    fighter = OwnFighter();
}

std::string ArenaFighterTest::LogText() const {
    std::string output;
    for (const std::string& line : log.lines) output += line + "\n";
    return output;
}

}  // namespace testing_support
