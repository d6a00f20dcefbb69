#pragma once

#include "core/GameStyle.h"
#include "match/GameplayDatabaseLoader.h"
#include "match/RoomScreens.h"

struct ContentModule;

// The match subsystem's part.
struct MatchContent {
    // The arena's animation variants (gameplay_database.json).
    GameplayDatabaseData gameplayDatabase;
    // The arena's game style (game_style.json).
    GameStyle gameStyle;
    // The room screens' settings and the lobby's room rules (rooms.json).
    RoomScreens roomScreens;
};

// Scenes: the arena ("Multiplayer"), with the hub, the privilege tags and the arena's own
// objects; the map and the fighters come from its configuration and the server, which creates
// them from the templates of MatchTemplates; the room screens of the lobby. Data files:
// gameplay_database.json, game_style.json, rooms.json.
ContentModule MatchContentModule();
