#pragma once

#include "core/GameContent.h"
#include "fighters/ComboDatabaseLoader.h"

// The fighters subsystem's part.
struct FightersContent {
    // The races' melee databases, by asset name.
    ComboDatabases comboDatabases;
};

// Data files: combos.json (every race's `meleeDatabase` must name one of its databases).
ContentModule FightersContentModule();
