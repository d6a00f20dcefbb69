#pragma once

#include <string>
#include <vector>

#include "fighters/PlayerInstance.h"
#include "platform/engine/Event.h"
#include "records/FighterEnums.h"

class BaseHUDBar;
struct ComboProperty;
class ControllerAnimation;
class ControllerAttributes;
class ControllerCharging;
class ControllerCombat;
class ControllerDamage;
class ControllerDeath;
class ControllerHealth;
class ControllerJump;
class ControllerMovement;
class ControllerStamina;
class ControllerTechnique;
class ControllerTransform;
class GameplayHUD;
class OutfitComponent;
class PlayerCommand;

namespace testing_support {

// The local fighter from its shipped template, outside a match, set for the tests of its commands
// and charging: jumps switched off (the fighter stands where the test says), melee of one step,
// casting with techniques 0, 1, 2 and 7 equipped (each without steps, so a request ends at once),
// its aura pieces to look at, and the match HUD. The links to the dash, the teleport, the
// transformation and the arena's services record each call in `calls`, as "Name" or "Name arg",
// so a test sees what the command layer asked for.
struct LocalFighter {
    LocalFighter();
    // The fighter goes with it: its recorders point here.
    ~LocalFighter();
    LocalFighter(const LocalFighter&) = delete;
    LocalFighter& operator=(const LocalFighter&) = delete;

    PlayerInstance* fighter = nullptr;
    PlayerCommand* command = nullptr;
    ControllerCharging* charging = nullptr;
    ControllerAttributes* attributes = nullptr;
    ControllerTransform* transform = nullptr;
    ControllerAnimation* animation = nullptr;
    ControllerMovement* movement = nullptr;
    ControllerJump* jump = nullptr;
    ControllerStamina* stamina = nullptr;
    ControllerCombat* combat = nullptr;
    ControllerTechnique* casting = nullptr;
    GameplayHUD* hud = nullptr;
    // The outfit's aura and aura-floor pieces.
    OutfitComponent* aura = nullptr;
    OutfitComponent* auraFloor = nullptr;
    std::vector<std::string> calls;

    // What the recorded questions answer.
    int dashDirection = 1;
    ::Alternative nextTransformation = ::Alternative::Alternative1;
    bool overrideTransformation = false;

    // The name bar over the fighter, without bar objects: it keeps what it was given.
    BaseHUDBar* bar = nullptr;

    // Set by AddFightParts.
    ControllerDeath* death = nullptr;
    ControllerDamage* damage = nullptr;
    ControllerHealth* health = nullptr;

    // Ready for death and hits: the death, hurt reaction and health parts looked up, melee given
    // `steps` (casting's shots need the arena's pool and scheduler).
    void AddFightParts(const std::vector<ComboProperty>& steps);

    // The recorded calls since the last look, which empties them.
    std::vector<std::string> Take();
    bool Called(const std::string& call) const;
    // The walking direction while walking (on the physics-step list), else 0.
    int Walking() const;
    // The hold-to-cast bar runs (on the fighter's per-frame list).
    bool BarRuns() const;
    // The technique the casting part was last asked for (-1: none).
    int AskedTechnique() const;

private:
    platform::EventToken movementEvents;
};

}  // namespace testing_support
