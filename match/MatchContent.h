#pragma once

#include "core/GameStyle.h"
#include "match/GameplayDatabaseLoader.h"

struct ContentModule;

// The match subsystem's part.
struct MatchContent {
    // The arena's animation variants (gameplay_database.json).
    GameplayDatabaseData gameplayDatabase;
    // The arena's game style (game_style.json).
    GameStyle gameStyle;
};

// Scenes: the arena ("Multiplayer"), with the hub, the privilege tags and the arena's own
// objects; the map and the fighters come from its configuration and the server, which creates
// them from the templates of MatchTemplates. Data files: gameplay_database.json,
// game_style.json.
ContentModule MatchContentModule();
