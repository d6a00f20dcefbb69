/*
 * Loads the whole data directory and then wires it into the engine. LoadGameContent reads the
 * files in order of dependency into one GameContent and stops at the first error.
 * RegisterGameContent turns that content into templates, scenes, rendering, texts and physics
 * settings, and checks the names that can only be resolved once their targets are registered.
 * BuildHub and BuildArenaScene run later, when the hub's template is built or the arena is
 * entered; the template builders keep the content alive through the shared pointer they capture.
 */
#include "core/GameContent.h"

#include <algorithm>

#include "core/APIDatabase.h"
#include "core/APILevelUp.h"
#include "core/GameMasterHandler.h"
#include "core/GameSettings.h"
#include "core/GameTables.h"
#include "core/GenericService.h"
#include "core/GooglePlayLogin.h"
#include "core/GuildService.h"
#include "core/InventoryService.h"
#include "core/PHPService.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserCoinManager.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "economy/AdsHandler.h"
#include "economy/UpgradeManager.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerManager.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Rendering.h"
#include "platform/services/Audio.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueSettingsLoader.h"
#include "ui/DialogTemplates.h"
#include "world/MapTemplate.h"

using platform::Error;
using platform::GameObject;
using platform::Json;
using platform::Result;

namespace {

// Besides opening the files, several of these names go into error messages, so a renamed file is
// reported under its new name.
constexpr const char* kAssetsFile = "assets.json";
constexpr const char* kOrvaneFile = "orvane.json";
constexpr const char* kPhysicsFile = "physics.json";
constexpr const char* kHubFile = "static_components.json";
constexpr const char* kGameDatabaseFile = "game_database.json";
constexpr const char* kCharactersFile = "characters.json";
constexpr const char* kPrivilegeTagsFile = "privilege_tags.json";
constexpr const char* kCharacterAttributesFile = "character_attributes.json";
constexpr const char* kTechniqueSettingsFile = "technique_settings.json";
constexpr const char* kEloDatabaseFile = "elo_database.json";
constexpr const char* kOthersFile = "others.json";
constexpr const char* kRenderFile = "render.json";
constexpr const char* kTextsFolder = "i18n";
constexpr const char* kMapsFolder = "maps";

// The parts of the hub whose configured values the data file may set, by key.
template <class F>
void ForEachConfiguredPart(F&& visit) {
    // The pointers are null and carry only a type: the visitor deduces the class from its argument
    // and must not read through it. A part listed here has its values checked at load, but they
    // take effect only if BuildHub also passes that part to `configure` under the same key.
    visit("PHPService", static_cast<PHPService*>(nullptr));
    visit("AdsHandler", static_cast<AdsHandler*>(nullptr));
    visit("UserCoinManager", static_cast<UserCoinManager*>(nullptr));
    visit("InventoryService", static_cast<InventoryService*>(nullptr));
    visit("GenericService", static_cast<GenericService*>(nullptr));
    visit("GuildService", static_cast<GuildService*>(nullptr));
    visit("NetworkClient", static_cast<NetworkClient*>(nullptr));
}

// Does two jobs: the version and the palette are read into `content` to stay, while the configured
// parts are read into throwaway objects just to find errors. Every key may be absent, in which
// case the default stands.
Result<void> CheckHubData(const Json& hub, const std::string& source, GameContent& content) {
    if (!hub.is_object())
        return platform::DataError(source, "$",
                                   "expected an object, found " + platform::JsonTypeName(hub));
    if (auto it = hub.find("version"); it != hub.end()) {
        if (auto version = platform::ReadInto(*it, content.version, source, "$.version"); !version)
            return version;
    }
    if (auto it = hub.find("colorDatabase"); it != hub.end()) {
        auto palette = platform::ReadInto(*it, content.colorDatabase, source, "$.colorDatabase");
        // The record check runs only on a palette that could be read, and its result replaces the
        // first one, so a single test below handles both failures.
        if (palette)
            palette =
                platform::CheckRecord(content.colorDatabase, nullptr, source, "$.colorDatabase");
        if (!palette) return palette;
        // Stored colours are positions, so an entry's id must be its position.
        palette = platform::CheckIdsArePositions(
            content.colorDatabase, [](const ColorObject& c) { return c.id; }, source,
            "$.colorDatabase", "id");
        // For example, a palette whose third entry has id 5 instead of 2 stops here, before any
        // character's colours are compared with it.
        if (!palette) return palette;
    }
    Result<void> result;
    ForEachConfiguredPart([&](const char* key, auto* type) {
        // ForEachConfiguredPart cannot be left early, so after the first error the remaining parts
        // are skipped and that error is kept.
        if (!result) return;
        auto it = hub.find(key);
        if (it == hub.end()) return;
        // `type` is a pointer, so for PHPService* this makes a PHPService that belongs to no
        // GameObject and is destroyed at the end of the call. It only receives the values, so that
        // a wrong one is reported now, while an error can still be returned.
        std::remove_pointer_t<decltype(type)> probe;
        result = platform::ReadInto(*it, probe, source, std::string("$.") + key);
    });
    return result;
}

// Every element template of the dialog theme names a class the dialog makes and a template that
// exists; checked once the templates are registered.
Result<void> CheckDialogTheme(const GameContent& content) {
    const auto& prefabs = content.orvane->FlexibleWindowSettings().flexiblePrefabs;
    const auto& known = FlexibleElementTypes();
    for (size_t i = 0; i < prefabs.size(); ++i) {
        std::string path = (content.dataDir / kOrvaneFile).string() +
                           ": $.flexibleWindowSettings.flexiblePrefabs[" + std::to_string(i) + "]";
        // The class is tested before the template, so an entry that is wrong in both is reported
        // for its class.
        if (std::find(known.begin(), known.end(), prefabs[i].type) == known.end())
            return Error{path + ".type: '" + platform::ShownText(prefabs[i].type) +
                         "' is not an element class of the dialog"};
        // Load serves here purely as a test of existence. It sees registered templates only, which
        // is why RegisterDialogTemplates has to run before this check.
        if (!platform::Resources::Load(prefabs[i].prefab.name))
            return Error{path + ".template: '" + platform::ShownText(prefabs[i].prefab.name) +
                         "' names no template"};
    }
    return {};
}

// Every map of the catalogue is built by a template of maps/.
Result<void> CheckMapObjects(const GameContent& content) {
    // The catalogue is a list of groups, each with its own maps, and the error path carries both
    // indexes: the second map of the first group is reported as
    // `$.maps.mapList[0].maps[1].mapObject`.
    const auto& catalogue = content.orvane->Maps().Data();
    for (size_t i = 0; i < catalogue.size(); ++i)
        for (size_t j = 0; j < catalogue[i].maps.size(); ++j) {
            const std::string& name = catalogue[i].maps[j].mapObject.name;
            // Finds only templates that are already registered, so RegisterMapTemplates has to
            // come first.
            if (!platform::Resources::Load(name))
                return Error{(content.dataDir / kOrvaneFile).string() + ": $.maps.mapList[" +
                             std::to_string(i) + "].maps[" + std::to_string(j) + "].mapObject: '" +
                             platform::ShownText(name) + "' is built by no file of " + kMapsFolder +
                             "/"};
        }
    return {};
}

// Runs once for each hub that is built, always from the same const content. The Orvane object is
// shared between hubs through its pointer, while the game tables and the technique database are
// new objects for each hub.
void BuildHub(GameObject& root, const GameContent& content) {
    auto* hub = root.AddComponent<StaticComponents>();
    hub->orvane = content.orvane;
    hub->version = content.version;
    hub->colorDatabase = content.colorDatabase;
    // A copy, so that the recovery-item list each hub fills on first use starts empty.
    hub->GameDatabase = std::make_shared<GameDatabase>(*content.gameDatabase);
    hub->characterList = content.characterList;
    hub->techniqueDatabase = std::make_shared<TechniqueDatabase>();

    // Applies the file's values to a part that has just been added and hands the part back, so
    // that adding, configuring and storing it fit in one expression. A part without a key in the
    // file keeps its defaults. The key must match the one in ForEachConfiguredPart, since the
    // result of the read is not looked at here.
    auto configure = [&](const char* key, auto* part) {
        if (auto it = content.hubData.find(key); it != content.hubData.end())
            platform::ReadInto(*it, *part, kHubFile, std::string("$.") + key);  // checked at load
        return part;
    };
    // Has to be set before the inventory, generic and guild services are linked further down,
    // because they take this pointer as their web client.
    hub->PHPService = configure("PHPService", root.AddComponent<PHPService>());
    hub->AdsHandler = configure("AdsHandler", root.AddComponent<AdsHandler>());
    hub->GooglePlayLogin = root.AddComponent<GooglePlayLogin>();
    hub->_upgradeManager = root.AddComponent<UpgradeManager>();
    hub->gameSettings = root.AddComponent<GameSettings>();
    hub->networkClient = configure("NetworkClient", root.AddComponent<NetworkClient>());
    hub->userData = root.AddComponent<UserData>();
    hub->_APIDatabase = root.AddComponent<APIDatabase>();
    hub->userProfile = root.AddComponent<UserProfile>();
    hub->userInventory = root.AddComponent<UserInventory>();
    hub->_APIUserManager = configure("UserCoinManager", root.AddComponent<UserCoinManager>());
    hub->_inventoryService = configure("InventoryService", root.AddComponent<InventoryService>());
    hub->_genericService = configure("GenericService", root.AddComponent<GenericService>());
    hub->_guildService = configure("GuildService", root.AddComponent<GuildService>());
    hub->_levelUp = root.AddComponent<APILevelUp>();
    // Only the hub's own web client carries the bearer token.
    hub->_inventoryService->_php = hub->PHPService;
    hub->_genericService->_php = hub->PHPService;
    hub->_guildService->_php = hub->PHPService;

    auto* sound = root.AddComponent<SoundManager>();
    // Gives each kind of sound a child object of its own under the hub, with one audio source on
    // it. Music and ambience repeat until stopped; an effect ends when its clip does.
    auto source = [&](const char* name, bool loop) {
        auto* object = GameObject::Create(name, &root.transform);
        auto* audio = object->AddComponent<platform::AudioSource>();
        audio->loop = loop;
        return audio;
    };
    sound->audioSourceLoop = source("Music", true);
    sound->ambienceSource = source("Ambience", true);
    sound->fxSource = source("Effects", false);
    hub->soundManager = sound;
}

// The arena's own objects; the map and the fighters come from its configuration and the server.
void BuildArenaScene() {
    // The registry is made first because the player manager, the update component and the arena
    // configuration are stored in its fields as they are created.
    GameObject* registryObject = GameObject::Create("Gameplay Components");
    auto* registry = registryObject->AddComponent<GameplayComponents>();
    registry->PlayerManager = registryObject->AddComponent<PlayerManager>();
    registry->Update = registryObject->AddComponent<ControllerUpdate>();
    GameObject::Create("Effect Pooling")->AddComponent<EffectPooling>();
    registry->arenaConfig =
        GameObject::Create("Gameplay Configuration")->AddComponent<GameplayConfiguration>();
    // Created last, when the registry's fields set above are already filled.
    GameObject::Create("Gameplay Manager")->AddComponent<GameplayManager>();
}

}  // namespace

// Gives either content for which every file was read or the first error; on an error the partly
// filled object is dropped with its last pointer. The order of the steps matters where one file is
// checked against another, as the characters are.
Result<std::shared_ptr<const GameContent>> LoadGameContent(const std::filesystem::path& dataDir) {
    auto content = std::make_shared<GameContent>();
    content->dataDir = dataDir;

    auto assets = platform::AssetManifest::Load(dataDir / kAssetsFile);
    if (!assets) return Error{assets.ErrorMessage()};
    content->assets = std::move(assets.Value());
    // Points into the object that `content` owns, so it stays valid for all the loaders below, and
    // is taken only after the manifest has been moved in.
    const platform::AssetManifest* manifest = &content->assets;

    auto orvane = platform::LoadCheckedFile<Orvane>(dataDir / kOrvaneFile, manifest);
    if (!orvane) return Error{orvane.ErrorMessage()};
    content->orvane = std::make_shared<Orvane>(std::move(orvane.Value()));

    auto hubFile = dataDir / kHubFile;
    auto hubJson = platform::LoadJsonFile(hubFile);
    if (!hubJson) return Error{hubJson.ErrorMessage()};
    // Also fills the version and the palette in `content`, so it is more than a check and cannot
    // be moved below the loading of the characters.
    if (auto checked = CheckHubData(hubJson.Value(), hubFile.string(), *content); !checked)
        return Error{checked.ErrorMessage()};
    // The JSON is kept because the parts it configures do not exist until BuildHub adds them. It
    // is moved only now, since the check above still reads from `hubJson`.
    content->hubData = std::move(hubJson.Value());

    auto tables = LoadGameDatabase(dataDir / kGameDatabaseFile, manifest);
    if (!tables) return Error{tables.ErrorMessage()};
    content->gameDatabase = std::make_shared<const GameDatabase>(std::move(tables.Value()));
    // Needs the game tables for the helper ids and the palette's size for the colours. If the
    // palette had not been read yet, its size would be 0 and every colour position a character
    // lists would be refused.
    auto characters = LoadCharacters(dataDir / kCharactersFile, manifest, *content->gameDatabase,
                                     content->colorDatabase.size());
    if (!characters) return Error{characters.ErrorMessage()};
    content->characterList = std::move(characters.Value());
    auto tags = LoadPrivilegeTags(dataDir / kPrivilegeTagsFile);
    if (!tags) return Error{tags.ErrorMessage()};
    content->privilegeTags = std::move(tags.Value());
    auto attributes = LoadCharacterAttributes(dataDir / kCharacterAttributesFile);
    if (!attributes) return Error{attributes.ErrorMessage()};
    content->characterAttributes = std::move(attributes.Value());
    auto techniques = LoadTechniqueSettings(dataDir / kTechniqueSettingsFile, manifest);
    if (!techniques) return Error{techniques.ErrorMessage()};
    content->techniqueSettings = std::move(techniques.Value());
    auto elo = LoadEloDatabase(dataDir / kEloDatabaseFile, manifest);
    if (!elo) return Error{elo.ErrorMessage()};
    content->eloDatabase = std::make_shared<const EloDatabase>(std::move(elo.Value()));
    auto others = LoadOthers(dataDir / kOthersFile, manifest);
    if (!others) return Error{others.ErrorMessage()};
    content->others = std::make_shared<const Others>(std::move(others.Value()));
    auto render = platform::LoadRenderContent(dataDir / kRenderFile, manifest);
    if (!render) return Error{render.ErrorMessage()};
    content->render = std::move(render.Value());
    auto physics = platform::LoadPhysicsSettings(dataDir / kPhysicsFile);
    if (!physics) return Error{physics.ErrorMessage()};
    content->physics = std::move(physics.Value());
    auto texts = platform::Localization::LoadFolder(dataDir / kTextsFolder);
    if (!texts) return Error{texts.ErrorMessage()};
    content->translations = std::move(texts.Value());
    auto maps = LoadMapTemplates(dataDir / kMapsFolder, manifest);
    if (!maps) return Error{maps.ErrorMessage()};
    content->mapTemplates = std::move(maps.Value());
    // The pointer becomes one to const content: filling ends here, and the registered builders can
    // only read it.
    return std::shared_ptr<const GameContent>(std::move(content));
}

// The steps follow their dependencies: templates before the checks that look them up, and scenes
// before the search for the main scene. An error returns at once and does not undo the
// registrations already made.
Result<void> RegisterGameContent(std::shared_ptr<const GameContent> content) {
    platform::Resources::Register(StaticComponents::kTemplateName,
                                  [content](GameObject& root) { BuildHub(root, *content); });

    platform::Resources::Register(GameMasterHandler::kTemplateName, [content](GameObject& root) {
        root.AddComponent<GameMasterHandler>()->tags = content->privilegeTags;
    });

    // Each scene reaches for the hub on entry, so the first scene creates it. The menu and arena
    // scenes hold the privilege tags that name bars and chat lines show.
    auto withHub = [] { StaticComponents::Instance(); };
    // The tags template is dereferenced directly, so it must be registered before the main or
    // arena scene is entered; the registration just above sees to that.
    auto withHubAndTags = [] {
        StaticComponents::Instance();
        GameObject::Instantiate(*platform::Resources::Load(GameMasterHandler::kTemplateName));
    };
    platform::SceneManager::RegisterScene(kStartScene, withHub);
    platform::SceneManager::RegisterScene(kMainScene, withHubAndTags);
    // The lambda is captured by value because the scene function outlives this call. The hub and
    // the tags come before the arena's own objects, so they are already there when those are
    // created.
    platform::SceneManager::RegisterScene(kArenaScene, [withHubAndTags] {
        withHubAndTags();
        BuildArenaScene();
    });

    RegisterDialogTemplates();
    if (auto checked = CheckDialogTheme(*content); !checked) return checked;
    RegisterMapTemplates(content->mapTemplates);
    if (auto checked = CheckMapObjects(*content); !checked) return checked;

    platform::Rendering::Get().SetContent(content->render);

    // Every language's table is set before the default language is selected, so its texts are in
    // place at that point.
    for (const auto& [language, texts] : content->translations)
        platform::Localization::SetTable(language, texts);
    platform::Localization::SetLanguage(kDefaultLanguage);

    if (auto physics = platform::PhysicsWorld2D::Require().Configure(
            content->physics, (content->dataDir / kPhysicsFile).string());
        !physics)
        return physics;

    // Comes after the three scenes are registered, because a name from the data can only be
    // matched against those that exist. A negative index means there is no such scene, and the
    // error names the file and the JSON path to correct.
    const std::string& mainScene = content->orvane->SceneSettings().MainScene();
    if (platform::Engine::Require().FindScene(mainScene) < 0)
        return Error{(content->dataDir / kOrvaneFile).string() + ": $.sceneSettings.mainScene: '" +
                     platform::ShownText(mainScene) + "' names no scene"};
    return {};
}
