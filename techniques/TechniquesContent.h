#pragma once

#include "core/GameContent.h"
#include "techniques/EffectsLoader.h"
#include "techniques/TechniqueSettingsLoader.h"

// The techniques subsystem's part.
struct TechniquesContent {
    // Races' technique settings databases, by asset name.
    TechniqueSettingsDatabases techniqueSettings;
    // The arena's effect pool records and the races' effect art.
    EffectsData effects;
};

// Data files: technique_settings.json, effects.json.
ContentModule TechniquesContentModule();
