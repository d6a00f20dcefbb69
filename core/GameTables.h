#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/CharacterAttribute.h"
#include "core/EloDatabase.h"
#include "platform/engine/Result.h"

struct Character;
class GameDatabase;
class Others;
struct PrivilegiesData;

namespace platform {
class AssetManifest;
}

// Loaders of the static game tables, one per data file. Each checks what the records need beyond
// their JSON types (unique ids, references that name something, asset names in the manifest) and
// reports the first problem with the file and the JSON path. Without a manifest asset names are
// not checked.

// Every entry of `colors` is a position of the palette of `paletteSize` entries; the error names
// the bad entry under `path`.
platform::Result<void> CheckPalettePositions(const std::vector<int>& colors, size_t paletteSize,
                                             const std::string& source, const std::string& path);

// game_database.json: coins, items, abilities, the general shop (item ids), the experience
// table, mobs and helper figures.
platform::Result<GameDatabase> LoadGameDatabase(const std::filesystem::path& file,
                                                const platform::AssetManifest* assets);

// characters.json: the preset characters; their techniques' helpers must be in `tables` and
// their colours positions of the palette of `paletteSize` entries.
platform::Result<std::vector<Character>> LoadCharacters(const std::filesystem::path& file,
                                                        const platform::AssetManifest* assets,
                                                        const GameDatabase& tables,
                                                        size_t paletteSize);

// privilege_tags.json: the privilege tags, as the scene's GameMasterHandler holds them.
platform::Result<std::vector<PrivilegiesData>> LoadPrivilegeTags(const std::filesystem::path& file);

// character_attributes.json: each race's base attributes, by asset name.
platform::Result<std::map<std::string, CharacterAttribute>> LoadCharacterAttributes(
    const std::filesystem::path& file);

platform::Result<EloDatabase> LoadEloDatabase(const std::filesystem::path& file,
                                              const platform::AssetManifest* assets);
platform::Result<Others> LoadOthers(const std::filesystem::path& file,
                                    const platform::AssetManifest* assets);
