#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class MatchEntry;
class StatusLine;

// The program's job with a window: the player enters the room "Arena" (MatchEntry: sign-in, game
// server, room list, join, spawn), then plays the own fighter with the keys while the arena's
// camera keeps it in view. A line at the top of the window says what is happening: each step
// while connecting, a failure with its step and reason, then who is fighting whom and the keys.
// Each change is printed to standard output as well.
class WindowPlay : public platform::Behaviour {
public:
    WindowPlay() : Behaviour(kUpdate) {}

    // The line while playing: who fights whom, then the keys. Q, E and R cast the techniques
    // with ids 0, 1 and 2: only the keys of the own fighter's techniques are offered.
    static std::string PlayingLine(const std::string& nickname,
                                   const std::vector<std::string>& opponents,
                                   const std::vector<int>& techniqueIds);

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
    platform::Handle<StatusLine> line_;
    std::string status_;
    std::vector<std::string> opponents_;
    bool spawned_ = false;
    bool failed_ = false;
    bool disconnected_ = false;
};
