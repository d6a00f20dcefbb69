#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appearance/ColorObject.h"
#include "core/BaseCharacter.h"
#include "core/CharacterAttribute.h"
#include "core/GameMasterHandler.h"
#include "core/Orvane.h"
#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"
#include "platform/content/Localization.h"
#include "platform/engine/Result.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/AnimatorControllerData.h"

struct EloDatabase;
struct MapTemplate;
class GameDatabase;
class Others;
class TechniqueSettingsDatabase;

// The authored data the game runs on, loaded and checked once at start-up.
struct GameContent {
    std::filesystem::path dataDir;
    std::shared_ptr<Orvane> orvane;
    // Configured values of the hub's parts, by part name, as in static_components.json.
    platform::Json hubData;
    std::vector<ColorObject> colorDatabase;
    std::string version = "1";
    // The engine assets data files may name.
    platform::AssetManifest assets;
    // Each hub starts from a copy of these tables.
    std::shared_ptr<const ::GameDatabase> gameDatabase;
    std::vector<Character> characterList;
    // The tags of the scenes' GameMasterHandler.
    std::vector<PrivilegiesData> privilegeTags;
    // Races' base attributes and technique settings databases, by asset name.
    std::map<std::string, CharacterAttribute> characterAttributes;
    std::map<std::string, std::shared_ptr<const TechniqueSettingsDatabase>> techniqueSettings;
    std::shared_ptr<const EloDatabase> eloDatabase;
    std::shared_ptr<const ::Others> others;
    // Sorting layers and animator controllers.
    platform::RenderContent render;
    // Texts by language (file name under i18n/) and key.
    std::map<std::string, platform::TextTable> translations;
    // Gravity and the layer-collision matrix of the physics world.
    platform::PhysicsSettings2D physics;
    // The maps' scene objects, from maps/.
    std::vector<std::shared_ptr<const MapTemplate>> mapTemplates;
};

// Reads every data file; the first problem found names its file and JSON path.
platform::Result<std::shared_ptr<const GameContent>> LoadGameContent(
    const std::filesystem::path& dataDir);

// Registers the templates, scenes and texts of the running engine. Fails when the content names a
// scene or a template that does not exist.
platform::Result<void> RegisterGameContent(std::shared_ptr<const GameContent> content);

// Scene names and build indices.
inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kArenaScene = "Multiplayer";
// The language the texts start in.
inline constexpr const char* kDefaultLanguage = "English";
