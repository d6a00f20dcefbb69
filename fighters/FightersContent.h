#pragma once

#include "fighters/ComboDatabaseLoader.h"
#include "fighters/DashTeleportStyles.h"
#include "fighters/FighterMovement.h"

struct ContentModule;

// The fighters subsystem's part.
struct FightersContent {
    // The local fighter template's movement numbers and the sample characters' base attributes.
    FighterMovement fighterMovement;
    // The races' melee databases, by asset name.
    ComboDatabases comboDatabases;
    // The vocations' dash and teleport styles.
    DashTeleportStyles dashTeleportStyles;
};

// Data files: fighter_movement.json (after the core's character_attributes.json, whose races it
// names); combos.json, which the races (loaded after this module) name as their melee databases.
ContentModule FightersContentModule();
