#pragma once

#include "techniques/EffectsLoader.h"
#include "techniques/TechniqueSettingsLoader.h"

struct ContentModule;

// The techniques subsystem's part.
struct TechniquesContent {
    // Races' technique settings databases, by asset name.
    TechniqueSettingsDatabases techniqueSettings;
    // The arena's effect pool records and the races' effect art.
    EffectsData effects;
};

// Data files: technique_settings.json, effects.json.
ContentModule TechniquesContentModule();
