#pragma once

#include "core/GameContent.h"

// Scenes: the arena ("Multiplayer"), with the hub, the privilege tags and the arena's own
// objects; the map and the fighters come from its configuration and the server, which creates
// them from the templates of MatchTemplates.
ContentModule MatchContentModule();
