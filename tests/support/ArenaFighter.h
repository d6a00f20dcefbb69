#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/net/NetValue.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"

class OpponentInstance;
class PlayerInstance;

namespace testing_support {

// A fighter's 25 spawn values as the game server sends them: the sample human (race 3) with what
// a test changes. The defaults are the movement abilities and points most tests play with.
struct FighterValues {
    std::string name = "Ann";
    int id = 7;
    // Paid upgrades, the outfit (stored outfit elements) and the techniques (slot, id, colours,
    // helper), as JSON arrays.
    std::string upgrades = "[]";
    std::string outfit = "[]";
    std::string techniques = "[]";
    std::string abilities =
        R"({"jumpData":[8,6],"canClimb":true,"canDash":true,"canTeleport":true,"canFly":true,)"
        R"("canExtraJump":false})";
    std::string points =
        R"([{"Type":1,"value":10},{"Type":2,"value":8},{"Type":3,"value":1.5},{"Type":4,"value":2},)"
        R"({"Type":5,"value":3.2},{"Type":6,"value":1},{"Type":7,"value":4},{"Type":8,"value":2}])";
    std::string slotName = "Ann slot";

    platform::NetArgs Args() const;
};

// The player in the shipped arena the way the game puts it there: a loopback game server seats it
// in the room of the sample map, the arena scene builds itself with the shipped data and
// templates, and the server creates fighters from the shipped templates (the owner's on this
// client, copies of other players' fighters) and completes their spawns.
class ArenaFighterTest : public GameTest {
protected:
    static constexpr uint32_t kRoomView = 1000;
    static constexpr uint32_t kOwnView = 2000;
    static constexpr int kOwnId = 7;
    static constexpr float kSpawnX = -12;

    // The sample human named Ann with that outfit text and those paid upgrades, with no movement
    // abilities or points of its own.
    static platform::NetArgs Values(const std::string& outfit, const std::string& upgrades = "[]");

    // Seats the player in the sample room, the arena's spawn point at `spawn`: runs until the
    // arena scene and the room are up and the client plays. Fails the test (fatally) at the step
    // that does not come.
    void EnterRoom(platform::Vector2 spawn = {kSpawnX, 1});
    // The player presses the spawn dialog's "Spawn"; runs until the server hears it.
    void PressSpawn();
    // The server creates the player's own fighter at `at` and completes its spawn; runs until it
    // stands and can be hurt. None (with a failure) when it does not come.
    PlayerInstance* SpawnOwn(const platform::NetArgs& values, platform::Vector3 at,
                             uint32_t view = kOwnView);
    // The server creates another player's copy at `at`. None (with a failure) when it does not
    // come.
    OpponentInstance* SpawnCopy(const platform::NetArgs& values, platform::Vector3 at,
                                uint32_t view);
    // All of the above: the player enters the arena, presses "Spawn" and gets its fighter at the
    // spawn point; `fighter` is that fighter.
    void EnterArena(const platform::NetArgs& values);
    // The run's log lines, to check that every empty seam reached waits for a part on the list.
    std::string LogText() const;

    static PlayerInstance* OwnFighter(uint32_t view = kOwnView);

    // What the player set in the menus before the match, run once the service hub is up.
    std::function<void()> inTheMenus;

    LogCapture log;
    LoopbackGameServer* server = nullptr;
    PlayerInstance* fighter = nullptr;
};

}  // namespace testing_support
