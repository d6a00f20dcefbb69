#pragma once

#include "appearance/RaceCatalogue.h"
#include "core/GameContent.h"

// The appearance subsystem's part.
struct AppearanceContent {
    // The playable races with their outfit catalogues.
    RaceDatabase raceDatabase;
    // The arena's charge floor and upgrade sparks.
    GameplayFXPieces gameplayFX;
};

// Data files: races.json and gameplay_fx.json (need the palette and the technique settings
// loaded first). Templates: the slot screens and their rows.
ContentModule AppearanceContentModule();
