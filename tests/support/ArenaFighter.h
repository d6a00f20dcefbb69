#pragma once

#include <functional>
#include <string>

#include "platform/net/NetValue.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"

class PlayerInstance;

namespace testing_support {

// The player in the shipped arena the way the game puts it there: a loopback game server seats it
// in the room of the sample map, the arena scene builds itself with the shipped data and
// templates, the player presses "Spawn", and the server creates the player's fighter from the
// shipped owner template with the 25 values of `Values` and completes the spawn.
class ArenaFighterTest : public GameTest {
protected:
    static constexpr uint32_t kOwnView = 2000;
    static constexpr int kOwnId = 7;

    // The sample human named Ann with that outfit text (an array of stored outfit elements) and
    // those paid upgrades.
    static platform::NetArgs Values(const std::string& outfit, const std::string& upgrades = "[]");

    // Enters the arena; `fighter` is the player's fighter once the spawn is complete. Fails the
    // test (fatally) at the step that does not come.
    void EnterArena(const platform::NetArgs& values);
    // The run's log lines, to check that every empty seam reached waits for a part on the list.
    std::string LogText() const;

    static PlayerInstance* OwnFighter();

    // What the player set in the menus before the match, run once the service hub is up.
    std::function<void()> inTheMenus;

    LogCapture log;
    LoopbackGameServer* server = nullptr;
    PlayerInstance* fighter = nullptr;
};

}  // namespace testing_support
