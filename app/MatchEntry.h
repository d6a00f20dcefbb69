#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/RoomChoice.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

class BasePlayerInstance;
struct CustomCharacter;

// What takes a player from the title to a fighter in a match, through the services a player's
// screens use: sign-in over the web backend (login, else registration) and the download of the
// rest of the account (owned characters, skins and items, the catalogues), the character (the slot
// last played; on the first run the first one is made in the slot creation windows, as the title
// menu would), the game server (connected by the lobby's play window, else here), then one of two
// roads. The room road closes the play window and goes through the room windows (the lobby's
// "Rooms", the browser, and the room "Arena" joined there, or made through the creation form; or
// the room the player picks), enters its match and spawns the selected character; the versus road
// presses "Versus" in the play window, waits in the ranked queue until the server puts it into a
// ranked room and the match spawns its fighter. Each step reports one line; a step that fails or
// runs out of time ends the entry, naming the step (the character windows, the ranked queue and a
// player's own choice of room wait as long as they take). The scripted match and the window's play
// both start this way.
class MatchEntry : public platform::Behaviour {
public:
    enum class Road { Arena, Versus };
    enum class Step {
        SignIn,
        LoadAccount,
        Character,
        Connect,
        Choose,
        Queue,
        WalkableLobby,
        ListRooms,
        JoinGroup,
        Spawn,
        Spawned,
        Failed
    };
    // The technique a character without one is given, in its first place, until the technique
    // screen exists.
    static constexpr int kFirstTechnique = 1;
    static const char* Name(Step step);

    MatchEntry() : Behaviour(kUpdate) {}

    // The platform player id to sign in with in place of this install's own (empty: the
    // install's own); it is the account's key, so a credential, never shown.
    std::string playerId;
    // The name the account is registered with on first use, which every player sees.
    std::string nickname = "player1";
    // Seconds of game time a step may take; the ranked queue may take longer.
    double stepTimeout = 20;
    double queueTimeout = 90;
    // The account is signed in already (the lobby's play): the entry starts at the account's
    // downloads.
    bool fromLobby = false;
    Road road = Road::Arena;
    // The entry picks the room in the browser itself (the scripted player, the window's
    // click-through); else the player does.
    bool pickRoom = false;

    // After the lobby's play has brought up the play window: a kept entry of this player down
    // `road`. One entry at a time: while one runs or plays, it is the one returned; one that failed
    // or whose match is over gives way to the new one.
    static MatchEntry* StartFromLobby(const std::string& nickname, Road road);
    // The entry the lobby's play made (or a test's), or none.
    static MatchEntry* Current();
    // For a listener that comes after the entry began: the lines it missed, and the failure if
    // the entry failed meanwhile, told again through the callbacks.
    void Replay();

    // A step done or begun, as a line for the player.
    std::function<void(const std::string& line)> onProgress;
    // The own fighter is created; the entry is complete.
    std::function<void()> onSpawned;
    // The step that failed and why; the entry is over.
    std::function<void(Step step, const std::string& reason)> onFailed;
    // The game-server session ended after the spawn, with why ("the session ended (lost)"); a
    // session that ends before it fails the entry's step with that reason.
    std::function<void(const std::string& reason)> onSessionEnded;

    // What a session's end is called, by the network's reason.
    static std::string SessionEnded(int reason);

    Step CurrentStep() const { return step_; }
    bool Spawned() const { return step_ == Step::Spawned; }
    bool Failed() const { return step_ == Step::Failed; }
    // Players in the room when it was joined: their fighters are to be expected.
    int ExpectedOpponents() const { return expectedOpponents_; }

    // The fighter this client owns (a standing one before a fallen one), or none.
    static BasePlayerInstance* OwnFighter();
    // The object names of the other fighters this client shows.
    static std::vector<std::string> OpponentNames();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Begin(Step step);
    void Pass(const std::string& line);
    void Fail(const std::string& reason);

    void Login();
    void Register();
    void OnAccount(const std::string& reply, bool registered);
    void ChooseCharacter();
    // The character to play is the selected slot; `created` when it was just made.
    void OnCharacter(const std::shared_ptr<CustomCharacter>& slot, bool created);
    // Downloads what the sign-in reply does not hold; each reply is stored in the player data.
    void LoadAccount();
    void OnAccountPart();
    std::string AccountSummary() const;
    void Connect();
    // Acts on the play window once it stands still: the room road closes it, the versus road
    // presses "Versus".
    void Choose();
    void Queue();
    // In the walkable lobby: to the room door, and its button.
    void WalkToRoomDoor();
    void ReleaseMove();
    // The room windows, from the lobby's "Rooms", or from the browser opened already.
    void OpenRooms(RoomChoice::Stage first = RoomChoice::Stage::PressRooms);
    void Spawn();

    void OnDisconnected(int reason);

    Step step_ = Step::SignIn;
    RoomChoice rooms_;
    platform::EventToken disconnectedToken_;
    bool listening_ = false;
    double stepStarted_ = 0;
    int expectedOpponents_ = 0;
    // The ranked queue's notice was seen.
    bool queueSeen_ = false;
    // The walkable lobby was seen, and the HUD's move control held toward the door ("" none).
    bool lobbySeen_ = false;
    std::string heldMove_;
    // Account downloads still running.
    int accountParts_ = 0;
    // Lines told while nobody listened.
    std::vector<std::string> unheard_;
    Step failedStep_ = Step::Failed;
    std::string failure_;
};
