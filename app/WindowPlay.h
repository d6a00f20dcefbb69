#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class MatchEntry;
namespace platform {
class Text;
}

// The program's job with a window: the player enters the room "Arena" (MatchEntry: sign-in, game
// server, room list, join, spawn), then plays the own fighter with the keys while the arena's
// camera keeps it in view. A line at the top of the window says what is happening: each step
// while connecting, a failure with its step and reason, then who is fighting whom and the keys.
// Each change is printed to standard output as well.
class WindowPlay : public platform::Behaviour {
public:
    static constexpr const char* kKeys =
        "A / D walk   Space jump   P melee   Q E R techniques   O charge   S block   "
        "K or L with a direction dash";

    WindowPlay() : Behaviour(kUpdate) {}

    // As MatchEntry's: a platform player id in place of the install's own (empty: its own), and
    // the nickname a new account is registered with.
    std::string playerId;
    std::string nickname = "player1";

    bool Failed() const { return failed_; }
    bool Spawned() const { return spawned_; }
    // The line on screen now.
    const std::string& Status() const { return status_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& line, platform::Color color);
    void Print(const std::string& line);
    void ShowPlaying();

    MatchEntry* entry_ = nullptr;
    platform::Handle<platform::Text> label_;
    std::string status_;
    std::vector<std::string> opponents_;
    bool spawned_ = false;
    bool failed_ = false;
    bool disconnected_ = false;
};
