#pragma once

#include "core/GameContent.h"
#include "techniques/TechniqueSettingsLoader.h"

// The techniques subsystem's part.
struct TechniquesContent {
    // Races' technique settings databases, by asset name.
    TechniqueSettingsDatabases techniqueSettings;
};

// Data files: technique_settings.json.
ContentModule TechniquesContentModule();
