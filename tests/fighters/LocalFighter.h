#pragma once

#include <string>
#include <vector>

#include "fighters/PlayerInstance.h"

class ControllerAnimation;
class ControllerAttributes;
class ControllerCharging;
class ControllerTransform;
class OutfitComponent;
class PlayerCommand;

namespace testing_support {

// The local fighter with the parts that its commands and charging reach: the command layer,
// charging, attributes, facing, animation, an outfit with its aura pieces and its own scheduler.
// Every call into a part that is not in the build is recorded in `calls`, as "Name" or "Name arg".
struct LocalFighter {
    LocalFighter();

    PlayerInstance* fighter = nullptr;
    PlayerCommand* command = nullptr;
    ControllerCharging* charging = nullptr;
    ControllerAttributes* attributes = nullptr;
    ControllerTransform* transform = nullptr;
    ControllerAnimation* animation = nullptr;
    // The outfit's aura and aura-floor pieces.
    OutfitComponent* aura = nullptr;
    OutfitComponent* auraFloor = nullptr;
    std::vector<std::string> calls;

    // What the recorded questions answer.
    bool blockStarts = true;
    bool hitsDuringDash = true;
    bool haveStamina = true;
    bool resumesFromHeldInput = false;
    int dashDirection = 1;
    int movementDirection = 1;
    ::Alternative nextTransformation = ::Alternative::Alternative1;
    bool overrideTransformation = false;

    // What the HUD bars and the name bar last showed (-1: nothing yet).
    float hudEnergy = -1;
    float hudSoul = -1;
    float barMP = -1;
    float barST = -1;

    // The recorded calls since the last look, which empties them.
    std::vector<std::string> Take();
    bool Called(const std::string& call) const;
};

}  // namespace testing_support
