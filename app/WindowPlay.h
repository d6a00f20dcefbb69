#pragma once

#include <string>
#include <vector>

#include "app/MatchEntry.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class StatusLine;
class WayIn;

// The program's job with a window: the player clicks from the start-up window through the title
// menu's sign-in into the lobby, whose "Play" enters the room "Arena" (MatchEntry: game server,
// room list, join, spawn), then plays the own fighter with the keys while the arena's camera keeps
// it in view. Told to, the window presses the way in's buttons itself (WayIn), as the scripted
// match does. In the arena a line at the top says what is happening: each step while connecting,
// a failure with its step and reason, then who is fighting whom and the keys. Each change is
// printed to standard output as well.
class WindowPlay : public platform::Behaviour {
public:
    WindowPlay() : Behaviour(kUpdate) {}

    // The line while playing: who fights whom, then the keys. Q, E and R cast the techniques
    // with ids 0, 1 and 2: only the keys of the own fighter's techniques are offered.
    static std::string PlayingLine(const std::string& nickname,
                                   const std::vector<std::string>& opponents,
                                   const std::vector<int>& techniqueIds);

    // The nickname a new account is registered with when the window clicks by itself.
    std::string nickname = "player1";
    // The window presses the way in's buttons itself, and takes this road from the play window.
    bool clickThrough = false;
    MatchEntry::Road road = MatchEntry::Road::Arena;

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
    // The own fighter appeared in a match the player entered by its own clicks.
    void PlayerArrived();
    void Listen(MatchEntry* entry);

    MatchEntry* entry_ = nullptr;
    WayIn* wayIn_ = nullptr;
    platform::Handle<StatusLine> line_;
    std::string status_;
    std::vector<std::string> opponents_;
    bool spawned_ = false;
    bool failed_ = false;
    bool disconnected_ = false;
};
