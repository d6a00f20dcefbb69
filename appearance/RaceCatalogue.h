#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/DataCheck.h"
#include "platform/engine/Result.h"

struct ComboDatabase;
struct RaceObject;
class TechniqueSettingsDatabase;

using RaceDatabase = std::vector<std::shared_ptr<const RaceObject>>;

// races.json: the playable races with their outfit catalogues. Beyond the JSON types it checks
// asset names, unique race, alignment and piece ids (per group) and unique groups, that a piece
// has the type of its group and at least one variant, that every fragment's colour slot is one of
// its piece's colour slots, that every colour is a position of the palette of `paletteSize`
// entries, that every default element names a piece of the catalogue, and that `techniqueData`
// names a database of `techniques` and `meleeDatabase` one of `combos`. The first problem is
// reported with the file and JSON path.
platform::Result<RaceDatabase> LoadRaceDatabase(
    const std::filesystem::path& file, const platform::AssetManifest* assets,
    const std::map<std::string, std::shared_ptr<const TechniqueSettingsDatabase>>& techniques,
    size_t paletteSize, const std::map<std::string, std::shared_ptr<const ComboDatabase>>& combos);

inline constexpr const char* kRacesFile = "races.json";
