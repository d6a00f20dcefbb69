/*
 * Walks the client through joining a room and getting a fighter, with the test playing the
 * server's side. Each step sends a server call, creates a view or clicks, then runs the engine
 * until the client's own state or the server's record shows the effect. Order matters: EnterRoom
 * fills `server`, which the later steps use. Fighters are looked up by view id through GameNetwork
 * rather than handed over by the server.
 */
#include "tests/support/ArenaFighter.h"

#include <gtest/gtest.h>

#include "core/StaticComponents.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerInstance.h"
#include "match/NetworkClient.h"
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

// EnterRoom gives the room view the same number 42 as the ID here, so change both together.
constexpr const char* kFreeRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";

// Null while the dialog is closed or still animating, so RunUntil can poll it until the button can
// be clicked. The button is recognised by its visible text, since the row may hold others.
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

// Null both when the view is missing and when its object has no T. The type therefore tells the
// owner's fighter from a copy.
template <class T>
T* OnView(uint32_t view) {
    NetworkView* found = GameNetwork::Instance().FindView(view);
    return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace

// The receiver reads these by position, so order and count must hold: upgrades at index 3, race at
// 4, outfit at 5, abilities at 14, points at 15, slotName at 20.
NetArgs FighterValues::Args() const {
    return {name, id,        "",     upgrades, 3, outfit, techniques, "[]",     1, 1, 1,  0, 0,
            "",   abilities, points, 0,        1, 1,      1,          slotName, 0, 0, "", 0};
}

NetArgs ArenaFighterTest::Values(const std::string& outfit, const std::string& upgrades) {
    FighterValues values;
    values.outfit = outfit;
    values.upgrades = upgrades;
    values.abilities = "{}";
    values.points = "[]";
    return values.Args();
}

PlayerInstance* ArenaFighterTest::OwnFighter(uint32_t view) {
    return OnView<PlayerInstance>(view);
}

// A failed ASSERT leaves only this function, so a caller has to check HasFatalFailure before going
// on.
void ArenaFighterTest::EnterRoom(Vector2 spawn) {
    server = AddGameServer();
    server->WelcomeWithPlayerId(kOwnId);
    LoadScene("Main");
    ASSERT_TRUE(ConnectHub(server->Port()));
    if (inTheMenus) inTheMenus();
    server->SendCall(1, "Vesk_ConnectedToRoom", {kFreeRoom, false, false, spawn});
    ASSERT_TRUE(engine().RunUntil([] {
        return SceneManager::GetActiveScene().name == "Multiplayer" && MapController::instance;
    }));
    // Sent only once the arena scene is up, and with kNoClient as owner because the room belongs
    // to no player.
    server->CreateForAll(kRoomView, LoopbackGameServer::kNoClient, "Room", {42});
    ASSERT_TRUE(engine().RunUntil([] { return Room::instance.Get() != nullptr; }));
    server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
    ASSERT_TRUE(
        engine().RunUntil([] { return StaticComponents::instance->networkClient->IsPlaying; }));
}

void ArenaFighterTest::PressSpawn() {
    ASSERT_TRUE(engine().RunUntil([] { return SpawnButton() != nullptr; }));
    ASSERT_TRUE(UI::Click(SpawnButton()));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("RespawPlayer") > 0; }));
}

PlayerInstance* ArenaFighterTest::SpawnOwn(const NetArgs& values, Vector3 at, uint32_t view) {
    server->CreateForAll(view, 0, "Player", values, at);
    // The fighter has to land before its spawn is completed below; the lookup is repeated because
    // the view appears some ticks after the call.
    if (!engine().RunUntil([&] { return OwnFighter(view) && OwnFighter(view)->Grounded; })) {
        ADD_FAILURE() << "the fighter on view " << view << " did not come down on the floor";
        return nullptr;
    }
    PlayerInstance* own = OwnFighter(view);
    server->SendCall(view, "OnSpawnComplete", {true});
    // A timeout here is recorded but not fatal, so the caller still receives the fighter.
    EXPECT_TRUE(engine().RunUntil([&] { return !own->IgnoreDamage(); }))
        << "the spawn of view " << view << " did not complete";
    return own;
}

// Returns as soon as the component exists. Unlike SpawnOwn, it neither waits for the ground nor
// completes the spawn.
OpponentInstance* ArenaFighterTest::SpawnCopy(const NetArgs& values, Vector3 at, uint32_t view) {
    server->CreateForAll(view, LoopbackGameServer::kNoClient, "Player", values, at);
    if (!engine().RunUntil([&] { return OnView<OpponentInstance>(view) != nullptr; })) {
        ADD_FAILURE() << "the copy on view " << view << " did not come";
        return nullptr;
    }
    return OnView<OpponentInstance>(view);
}

void ArenaFighterTest::EnterArena(const NetArgs& values) {
    EnterRoom();
    if (HasFatalFailure()) return;
    PressSpawn();
    if (HasFatalFailure()) return;
    // Just above the floor at the default spawn x, so the fall that SpawnOwn waits for is short.
    fighter = SpawnOwn(values, {kSpawnX, 0.05f, 0});
    ASSERT_NE(fighter, nullptr);
}

std::string ArenaFighterTest::LogText() const {
    std::string output;
    for (const std::string& line : log.lines) output += line + "\n";
    return output;
}

}  // namespace testing_support
