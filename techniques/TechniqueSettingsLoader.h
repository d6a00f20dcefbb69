#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Result.h"
#include "techniques/TechniqueSettingsDatabase.h"

namespace platform {
class AssetManifest;
}

using TechniqueSettingsDatabases =
    std::map<std::string, std::shared_ptr<const TechniqueSettingsDatabase>>;

// technique_settings.json: each race's technique settings database, by asset name. A step names
// its settings record by id, and the record must be in the database's reference list. The first
// problem is reported with the file and the JSON path.
platform::Result<TechniqueSettingsDatabases> LoadTechniqueSettings(
    const std::filesystem::path& file, const platform::AssetManifest* assets);
