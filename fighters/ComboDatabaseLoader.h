#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "fighters/ComboDatabase.h"
#include "platform/engine/Result.h"

namespace platform {
class AssetManifest;
}

using ComboDatabases = std::map<std::string, std::shared_ptr<const ComboDatabase>>;

// combos.json: the races' melee databases, by asset name. The first problem is reported with the
// file and the JSON path.
platform::Result<ComboDatabases> LoadComboDatabases(const std::filesystem::path& file,
                                                    const platform::AssetManifest* assets);
