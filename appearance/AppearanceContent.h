#pragma once

#include "appearance/RaceCatalogue.h"
#include "core/GameContent.h"

// The appearance subsystem's part.
struct AppearanceContent {
    // The playable races with their outfit catalogues.
    RaceDatabase raceDatabase;
};

// Data files: races.json (needs the palette and the technique settings loaded first).
// Templates: the slot screens and their rows.
ContentModule AppearanceContentModule();
