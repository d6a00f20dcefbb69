#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

// The program's job without a window: a scripted player that signs in over the web backend,
// connects to the game server, lists the open rooms, joins the room "Arena" (or opens it), enters
// the match, spawns its fighter, waits to see the fighters that were in the room before it, and
// leaves again, through the same services a player's screens use. It prints one
// line per step to standard output and finishes with exit code 0, or 1 with a line naming the
// step that failed or ran out of time.
class ScriptedMatch : public platform::Behaviour {
public:
    static constexpr const char* kRoomName = "Arena";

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
    enum class Step {
        SignIn,
        Connect,
        ListRooms,
        JoinRoom,
        JoinGroup,
        Spawn,
        SeeOpponents,
        Leave,
        Disconnect,
        Done,
        Failed
    };

    void Begin(Step step);
    void Pass(const std::string& line);
    void Fail(const std::string& reason);
    static const char* Name(Step step);

    void Login();
    void Register();
    void OnAccount(const std::string& reply, bool registered);
    void Connect();
    void ListRooms();
    void OnRoomList(const std::string& list);
    void Spawn();
    // The fighters the room holds: the own one (when created) and the names of the others.
    bool OwnFighterCreated() const;
    std::vector<std::string> OpponentNames() const;
    void Leave();

    Step step_ = Step::SignIn;
    double stepStarted_ = 0;
    // Players in the room when it was joined: their fighters are waited for.
    int expectedOpponents_ = 0;
};
