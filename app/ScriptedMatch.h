#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchEntry.h"
#include "platform/engine/Behaviour.h"

class BasePlayerInstance;
class WayIn;
class PlayerInstance;

// The program's job without a window: a scripted player that clicks through the windows as every
// player does (WayIn: the start-up window, the title menu's sign-in or registration, the lobby's
// play, the server choice up to the play window), enters the room "Arena" (MatchEntry: the
// character, "Lobby" in the play window, the walk to the walkable lobby's room door and its
// button, room list, join, spawn; on the versus road it presses "Versus" instead and plays the
// ranked match the queue finds to its end (see `road`); on its first run it makes its character in
// the slot creation windows, typing a name and a description and taking the first race, alignment
// and vocation offered) and waits to see its opponent's fighter (the fighters that were in the room
// before it, or the one named by `opponentName`). Then it plays through the same keys a player
// presses: it charges its soul points full and takes the transformation they offer (the HUD's
// transformation button), calls its stand companion (the HUD's stand button: the script equips the
// first companion for its slot, as the companion menu does), walks toward the opponent, jumps,
// dashes (away from the arena's pit; against the bot only after its respawn), charges and casts its
// first technique, strikes in melee, watches the opponent move, trades blows with it until it sees
// it hit, then stands its ground facing the opponent until it has seen the opponent's technique fly
// and been hit by one (against a named opponent it casts back until its own have hit); against the
// stand-in's bot it then walks into the arena's pit, is defeated, takes the spawn dialog's "Spawn"
// and leaves with the new fighter; against a named opponent it waits to be hit itself and gives the
// opponent a moment to finish. It prints one line per step to standard output (and one when it
// first sees the opponent dash, transform and call its stand) and finishes with exit code 0, or 1
// with a line naming the step that failed or ran out of time.
class ScriptedMatch : public platform::Behaviour {
public:
    ScriptedMatch() : Behaviour(kUpdate) {}

    // The nickname a new account is registered with in the registration form.
    std::string nickname = "player1";
    // The player whose fighter to wait for and fight; empty: the players in the room on joining.
    std::string opponentName;
    // From the play window: the room "Arena", or the ranked queue ("Versus"), where the script
    // plays the ranked match's rounds (by turns each player walks into the pit and loses one: the
    // player with the higher number the first and third, the other the second), the match result,
    // the game-over window and the level-up window, then the menu.
    MatchEntry::Road road = MatchEntry::Road::Arena;
    // Seconds of game time a step may take.
    double stepTimeout = 20;
    // Seconds of game time the fighters may trade blows until each hit is seen.
    double hitTimeout = 45;

    bool Finished() const { return step_ == Step::Done || step_ == Step::Failed; }
    int ExitCode() const { return step_ == Step::Done ? 0 : 1; }

protected:
    void Start() override;
    void Update() override;

private:
    enum class Step {
        Entering,
        SeeOpponents,
        Walk,
        Jump,
        Dash,
        Cast,
        Melee,
        Transform,
        CallStand,
        SeeOpponentMove,
        SeeOpponentHit,
        TechniqueDuel,
        GetHit,
        Fall,
        Respawn,
        Linger,
        Ranked,
        Leave,
        Disconnect,
        Done,
        Failed
    };

    void Begin(Step step);
    void Pass(const std::string& line);
    void Fail(const char* step, const std::string& reason);
    static const char* Name(Step step);

    // Follows the entry the lobby's play made.
    void Listen(MatchEntry* entry);
    void Leave();
    // Answers the character windows as a player would, one action at a time.
    void DriveCharacterWindows();
    // The name and description the script gives its character.
    std::string CharacterName() const;
    // The new fighter after the pit, asked for through the arena's spawn dialog.
    void Respawn(PlayerInstance* own);

    // The fighting steps, one frame at a time.
    void Play();
    // The ranked match, one frame at a time: its rounds and its windows.
    void PlayRanked();
    // Answers the window the dialog shows now, once.
    void AnswerRankedWindow();
    // Walks toward the opponent's fighter until within `reach`; true once there.
    bool Approach(float reach);
    // Walks to and fro where the opponent's blows land.
    void Pace();
    // Stands facing the opponent a little way off, where its shots meet the fighter, and with
    // `cast` casts the first technique every `castEvery` seconds (charging when it must).
    void Duel(PlayerInstance& own, BasePlayerInstance& target, bool cast, double castEvery);
    // Keeps what the frame shows of the opponent's shots and of the shots that hit the fighter.
    void WatchTechniques(PlayerInstance* own, BasePlayerInstance* target);
    void Tap(int key);
    // Holds the charge key until the fighter has `energy`; true once it has.
    bool ChargeTo(PlayerInstance& own, float energy, double now);
    // Holds the charge key until `charged` holds; true once it does.
    bool ChargeUntil(PlayerInstance& own, bool charged, double now);
    // Presses a control of the match HUD, as a tap on the screen; false when it is not there.
    static bool PressControl(const char* name);
    // Equips the slot's companion before the match, which its stand is.
    void EquipCompanion();
    // Holds `key` alone; true when it was not held already.
    bool HoldKey(int key);
    void ReleaseKeys();
    bool StepTimedOut(double limit) const;

    Step step_ = Step::Entering;
    WayIn* wayIn_ = nullptr;
    MatchEntry* entry_ = nullptr;
    double stepStarted_ = 0;
    // The opponent fought, and where its fighter was first seen.
    std::string target_;
    float targetFirstX_ = 0;
    // The own fighter where the step began; keys this script holds down.
    float startX_ = 0, startY_ = 0;
    int heldKey_ = 0;
    int tappedKey_ = 0;
    int paceSide_ = 1;
    bool seen_ = false;
    // The arena's camera shook while the fighter charged (its energy or its soul points).
    bool shookWhileCharging_ = false;
    // What the opponent's copy and the own fighter have shown so far.
    bool targetMoved_ = false;
    bool targetDashed_ = false;
    bool targetTransformed_ = false;
    bool targetStand_ = false;
    bool companionEquipped_ = false;
    // The direction key the dash step holds; after the respawn the dash is the last move.
    int dashKey_ = 0;
    bool respawned_ = false;
    float targetMovedTo_ = 0;
    float targetHealth_ = 1, ownHealth_ = 1;
    // The opponent's shot seen flying: where it was first and last seen.
    const void* watchedShot_ = nullptr;
    uint32_t watchedLaunch_ = 0;
    bool shotSeen_ = false;
    float shotFrom_ = 0, shotTo_ = 0;
    // The fighter was hit by the opponent's technique, there.
    bool hitByTechnique_ = false;
    float hitAt_ = 0;
    // The opponent's health when the fighters faced each other, and whether the fighter's shots
    // have lowered it since.
    float duelTargetHealth_ = 1;
    bool hitLanded_ = false;
    double nextCast_ = 0;
    // When the energy for the next cast was there; -1 while it is not.
    double readySince_ = -1;
    // The fighter that fell, to tell the respawned one from it.
    uint32_t fallen_ = 0;
    // The step the opponent's blows cut short: the respawned fighter goes on with it.
    std::optional<Step> resumeStep_;
    // False until the step's first frame has run.
    bool entered_ = false;
    double nextStrike_ = 0;
    double nextWindowAction_ = 0;
    // The ranked match: rounds begun, the fighter of the round, whether it is this round's loser,
    // the last window answered and whether the result windows came.
    int roundsBegun_ = 0;
    int roundsEnded_ = 0;
    uint32_t roundFighter_ = 0;
    bool losesRound_ = false;
    std::string answeredWindow_;
    bool gameOverSeen_ = false;
};
