#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appearance/OutfitDatabase.h"
#include "appearance/RaceObject.h"
#include "platform/content/DataCheck.h"
#include "platform/engine/Result.h"

struct ComboDatabase;
struct EffectDatabase;
struct RaceObject;
class TechniqueSettingsDatabase;

using RaceDatabase = std::vector<std::shared_ptr<const RaceObject>>;

// races.json: the playable races with their outfit catalogues. Beyond the JSON types it checks
// asset names, unique race, alignment and piece ids (per group) and unique groups, that a piece
// has the type of its group and at least one variant, that every fragment's colour slot is one of
// its piece's colour slots, that every colour is a position of the palette of `paletteSize`
// entries, that every default element names a piece of the catalogue, and that `techniqueData`
// names a database of `techniques`, `meleeDatabase` one of `combos` and `effectDatabase` one of
// `effects`. The first problem is reported with the file and JSON path.
platform::Result<RaceDatabase> LoadRaceDatabase(
    const std::filesystem::path& file, const platform::AssetManifest* assets,
    const std::map<std::string, std::shared_ptr<const TechniqueSettingsDatabase>>& techniques,
    size_t paletteSize, const std::map<std::string, std::shared_ptr<const ComboDatabase>>& combos,
    const std::map<std::string, EffectDatabase>& effects);

inline constexpr const char* kRacesFile = "races.json";

// The outfit pieces every fighter of the arena wears as effects: the charge's floor and a spark
// per upgrade level.
struct GameplayFXPieces {
    std::shared_ptr<const OutfitData> floorCharge;
    std::vector<std::shared_ptr<const OutfitData>> spark;
};

// gameplay_fx.json: each piece as races.json holds one, with its palette positions and layer;
// checked as the races' pieces are. The first problem names the file and the JSON path.
platform::Result<GameplayFXPieces> LoadGameplayFX(const std::filesystem::path& file,
                                                  const platform::AssetManifest* assets,
                                                  size_t paletteSize);

inline constexpr const char* kGameplayFXFile = "gameplay_fx.json";
