/*
 * Exercises the two arena singletons that fighters reach through a static instance: the gameplay
 * registry, which carries the update scheduler, and the room, which keeps a record for each
 * registered fighter. An update inserted through the registry runs once per engine frame until it
 * is removed. The registry instance and a record's fighter handle both read as empty once the
 * object behind them is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/PlayerManager.h"
#include "match/GameplayComponents.h"
#include "match/Room.h"
#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"

using platform::GameObject;
using testing_support::EngineTest;

namespace {

// The arena's fixed registry object with the parts the fighters reach through it.
GameplayComponents* MakeRegistry() {
    GameObject* object = GameObject::Create("GameplayComponents");
    auto* registry = object->AddComponent<GameplayComponents>();
    registry->PlayerManager = object->AddComponent<PlayerManager>();
    registry->Update = object->AddComponent<ControllerUpdate>();
    return registry;
}

}  // namespace

using ArenaRegistry = EngineTest;

TEST_F(ArenaRegistry, ShotsRunOnTheArenaSchedulerThroughTheRegistry) {
    GameplayComponents* registry = MakeRegistry();
    EXPECT_EQ(GameplayComponents::instance.Get(), registry);
    int moved = 0;
    CustomEasyUpdate movement([&] { ++moved; });
    GameplayComponents::instance->Update->InsertUpdate(&movement);
    // Three frames at 60 per second, so one call per frame gives exactly 3.
    engine().RunFor(3.0 / 60.0);
    EXPECT_EQ(moved, 3);
    GameplayComponents::instance->Update->RemoveUpdate(&movement);
    // With no update left, the scheduler has switched itself off.
    EXPECT_FALSE(registry->Update->Enabled());

    GameObject::Destroy(registry->gameObject);
    EXPECT_FALSE(GameplayComponents::instance);
}

TEST_F(ArenaRegistry, RoomKeepsItsFirstInstanceAndItsFighterRecords) {
    Room* first = GameObject::Create("Room")->AddComponent<Room>();
    // This tick lets the first room claim the instance before a rival exists.
    engine().Tick();
    GameObject::Create("Room")->AddComponent<Room>();
    engine().Tick();
    EXPECT_EQ(Room::instance.Get(), first);

    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    first->RegisterPlayer(a, 5);
    first->RegisterPlayer(b, 5);
    // Key 9 matches no record, so both stay; key 5 matches two, and one call takes out only the
    // earlier, a's.
    first->DeRegisterPlayer(9);
    EXPECT_EQ(first->networkPlayerData.size(), 2u);
    first->DeRegisterPlayer(5);
    ASSERT_EQ(first->networkPlayerData.size(), 1u);
    EXPECT_EQ(first->networkPlayerData[0].playerInstance.Get(), b);

    // A fighter destroyed before it deregisters reads as none, never as freed memory.
    GameObject::Destroy(b);
    engine().Tick();
    EXPECT_FALSE(first->networkPlayerData[0].playerInstance);
}
