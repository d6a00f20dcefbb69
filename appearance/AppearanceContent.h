#pragma once

#include <vector>

#include "appearance/OutfitPiece.h"
#include "appearance/RaceCatalogue.h"
#include "core/GameContent.h"

// The appearance subsystem's part.
struct AppearanceContent {
    // The playable races with their outfit catalogues.
    RaceDatabase raceDatabase;
    // The face portrait's extra images by movement state (the scene's FacesetManager).
    std::vector<AdditionalFacesetData> facesetElements;
    // The arena's charge floor and upgrade sparks.
    GameplayFXPieces gameplayFX;
};

// Data files: races.json and gameplay_fx.json (need the palette and the technique settings loaded
// first) and faceset.json. Templates: the world pool's sprite pieces, the one-sprite object, the
// interface image of outfit drawings, and the slot screens and their rows.
ContentModule AppearanceContentModule();

inline constexpr const char* kFacesetFile = "faceset.json";
