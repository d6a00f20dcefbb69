#pragma once

#include "core/GameContent.h"
#include "fighters/FighterMovement.h"

// The fighters subsystem's part.
struct FightersContent {
    // The local fighter template's movement numbers and the sample characters' base attributes.
    FighterMovement fighterMovement;
};

// Data files: fighter_movement.json (after the core's character_attributes.json, whose races it
// names).
ContentModule FightersContentModule();
