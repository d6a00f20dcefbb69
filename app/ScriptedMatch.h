#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class MatchEntry;

// The program's job without a window: a scripted player that enters the room "Arena" as every
// player does (MatchEntry: sign-in, game server, room list, join, spawn), waits to see the
// fighters that were in the room before it, and leaves again. It prints one line per step to
// standard output and finishes with exit code 0, or 1 with a line naming the step that failed or
// ran out of time.
class ScriptedMatch : public platform::Behaviour {
public:
    ScriptedMatch() : Behaviour(kUpdate) {}

    // The sign-in key of the account (registered on first use, with the nickname).
    std::string playerId = "player1";
    std::string nickname = "Player1";
    // Seconds of game time a step may take.
    double stepTimeout = 20;

    bool Finished() const { return step_ == Step::Done || step_ == Step::Failed; }
    int ExitCode() const { return step_ == Step::Done ? 0 : 1; }

protected:
    void Start() override;
    void Update() override;

private:
    enum class Step { Entering, SeeOpponents, Leave, Disconnect, Done, Failed };

    void Begin(Step step);
    void Pass(const std::string& line);
    void Fail(const char* step, const std::string& reason);
    static const char* Name(Step step);
    void Leave();

    Step step_ = Step::Entering;
    double stepStarted_ = 0;
    MatchEntry* entry_ = nullptr;
};
