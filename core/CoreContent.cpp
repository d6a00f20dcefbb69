/*
 * Supplies the three stages of the core module. Load reads the data files into a CoreContent and
 * stores it in the shared GameContent; Register turns that into templates, scenes and text tables;
 * Check tests a scene name that can only be resolved once scenes are registered. Template builders
 * and scene functions are recorded by Register and run later, and both scenes begin with
 * EnterSceneWithHub, which reaches the hub and the web-service registry through their templates.
 */
#include "core/CoreContent.h"

#include "appearance/AppearanceContent.h"
#include "core/EloDatabase.h"
#include "core/GameDatabase.h"
#include "core/GameMasterHandler.h"
#include "core/GameOptions.h"
#include "core/GameSettings.h"
#include "core/GameTables.h"
#include "core/GenericService.h"
#include "core/HubTemplate.h"
#include "core/LoginService.h"
#include "core/MenuTemplates.h"
#include "core/Orvane.h"
#include "core/OrvaneLoader.h"
#include "core/Others.h"
#include "core/PatcherManager.h"
#include "core/StaticComponents.h"
#include "fighters/FightersContent.h"
#include "platform/content/DataCheck.h"
#include "platform/content/ShownText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "records/AbilityProperty.h"
#include "records/BaseCharacter.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/ColorObject.h"
#include "records/ComboProperty.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/MobProperty.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"

using platform::Error;
using platform::GameObject;
using platform::Result;

namespace {

constexpr const char* kGameDatabaseFile = "game_database.json";
constexpr const char* kCharactersFile = "characters.json";
constexpr const char* kPrivilegeTagsFile = "privilege_tags.json";
constexpr const char* kCharacterAttributesFile = "character_attributes.json";
constexpr const char* kEloDatabaseFile = "elo_database.json";
constexpr const char* kOthersFile = "others.json";
constexpr const char* kTextsFolder = "i18n";
constexpr const char* kMenuFile = "menu.json";

// Works on a local CoreContent that is stored only at the end, so an error in any file leaves
// `content` without a core part. The first error is returned and the files after it are not read.
Result<void> Load(GameContent& content) {
    const auto& dataDir = content.dataDir;
    const platform::AssetManifest* manifest = content.assets.get();
    CoreContent core;

    auto orvane = LoadOrvane(dataDir / kOrvaneFile, manifest);
    if (!orvane) return Error{orvane.ErrorMessage()};
    core.orvane = std::make_shared<Orvane>(std::move(orvane.Value()));

    // The loader writes straight into `core`. It has to come before the characters, whose colours
    // are checked against the size of `core.colorDatabase`.
    if (auto hub = LoadHubFile(dataDir / kHubFile, core); !hub) return hub;

    auto tables = LoadGameDatabase(dataDir / kGameDatabaseFile, manifest);
    if (!tables) return Error{tables.ErrorMessage()};
    core.gameDatabase = std::make_shared<const GameDatabase>(std::move(tables.Value()));
    // Helper ids are checked against the tables, so these are moved into `core` first and passed
    // on from there.
    auto characters = LoadCharacters(dataDir / kCharactersFile, manifest, *core.gameDatabase,
                                     core.colorDatabase.size());
    if (!characters) return Error{characters.ErrorMessage()};
    core.characterList = std::move(characters.Value());
    auto tags = LoadPrivilegeTags(dataDir / kPrivilegeTagsFile);
    if (!tags) return Error{tags.ErrorMessage()};
    core.privilegeTags = std::move(tags.Value());
    auto attributes = LoadCharacterAttributes(dataDir / kCharacterAttributesFile);
    if (!attributes) return Error{attributes.ErrorMessage()};
    core.characterAttributes = std::move(attributes.Value());
    auto elo = LoadEloDatabase(dataDir / kEloDatabaseFile, manifest);
    if (!elo) return Error{elo.ErrorMessage()};
    core.eloDatabase = std::make_shared<const EloDatabase>(std::move(elo.Value()));
    auto others = LoadOthers(dataDir / kOthersFile, manifest);
    if (!others) return Error{others.ErrorMessage()};
    core.others = std::make_shared<const Others>(std::move(others.Value()));
    auto texts = platform::Localization::LoadFolder(dataDir / kTextsFolder);
    if (!texts) return Error{texts.ErrorMessage()};
    core.translations = std::move(texts.Value());
    auto menu = platform::LoadCheckedFile<MenuSettings>(dataDir / kMenuFile, manifest);
    if (!menu) return Error{menu.ErrorMessage()};
    core.menu = std::make_shared<const MenuSettings>(std::move(menu.Value()));
    // The move leaves `core` spent; from here on the data is reached through
    // `content.Get<CoreContent>()`.
    content.Set(std::move(core));
    return {};
}

// The template builders capture the shared pointer by value, which keeps the content alive after
// this call returns. They fetch the parts of other modules, such as AppearanceContent and
// FightersContent, when a hub is built and not now, so those modules need not have registered
// before this one, but their content must be loaded by then.
Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    platform::Resources::Register(StaticComponents::kTemplateName, [content](GameObject& root) {
        BuildHub(root, content->Get<CoreContent>(), content->Get<AppearanceContent>().raceDatabase);
        // The fighters' file names each vocation's dash and teleport styles.
        const DashTeleportStyles& styles = content->Get<FightersContent>().dashTeleportStyles;
        // Relies on BuildHub having added GameSettings to the root, so it cannot move ahead of
        // that call. A vocation for which the styles have no entry keeps the dash and teleport
        // properties it already has.
        for (VocationProperty& vocation : root.GetComponent<GameSettings>()->vocationDatabase)
            if (const DashTeleportStyles::Use* use = styles.For(vocation.vocation)) {
                vocation.dashProperty = use->dash;
                vocation.teleportProperty = use->teleport;
            }
    });
    platform::Resources::Register(APIComponents::kTemplateName, [content](GameObject& root) {
        BuildApiComponents(root, content->Get<CoreContent>());
    });
    platform::Resources::Register(GameMasterHandler::kTemplateName, [content](GameObject& root) {
        root.AddComponent<GameMasterHandler>()->tags = content->Get<CoreContent>().privilegeTags;
    });

    RegisterMenuTemplates(content->Get<CoreContent>().menu);

    // The scene functions capture nothing: what they need from the content reaches them through
    // the templates registered above.
    platform::SceneManager::RegisterScene(kStartScene, [] {
        EnterSceneWithHub(false);
        ConnectNewsRequest(*GameObject::Create("Game Options")->AddComponent<GameOptions>());
        BuildMenuScene(false);
    });
    platform::SceneManager::RegisterScene(kMainScene, [] {
        EnterSceneWithHub(true);
        auto* options = GameObject::Create("Game Options")->AddComponent<GameOptions>();
        ConnectNewsRequest(*options);
        // After a change of language the title menu shows that language's news.
        options->showNews = [] {
            // The title menu is looked up at the moment of the language change and not captured,
            // because it may not exist when the options are created or may be gone later.
            if (PatcherManager* title = PatcherManager::instance.Get()) title->SyncNews();
        };
        BuildMenuScene(true);
    });

    // The tables go in before the language is chosen, so the default language has its texts when
    // it is selected.
    for (const auto& [language, texts] : content->Get<CoreContent>().translations)
        platform::Localization::SetTable(language, texts);
    platform::Localization::SetLanguage(kDefaultLanguage);
    return {};
}

// Has to run after the scenes are registered, since FindScene can only find those; a negative
// result means that no scene has the name. A misspelt main scene in the data is thus reported with
// its file and JSON path before the game tries to enter it.
Result<void> Check(const GameContent& content) {
    const std::string& mainScene = content.Get<CoreContent>().orvane->SceneSettings().MainScene();
    if (platform::Engine::Require().FindScene(mainScene) < 0)
        return Error{(content.dataDir / kOrvaneFile).string() + ": $.sceneSettings.mainScene: '" +
                     platform::ShownText(mainScene) + "' names no scene"};
    return {};
}

}  // namespace

// The order of the three functions is that of the module's stages, and each takes the GameContent
// that the modules share.
ContentModule CoreContentModule() {
    return {Load, Register, Check};
}

void EnterSceneWithHub(bool withPrivilegeTags) {
    StaticComponents::Instance();
    // A missing registry template is tolerated: the scene then goes on without the web services'
    // objects.
    if (const platform::Template* api = platform::Resources::Load(APIComponents::kTemplateName))
        GameObject::Instantiate(*api);
    // The template is dereferenced directly, so GameMasterHandler's must be registered before a
    // scene that asks for the tags is entered.
    if (withPrivilegeTags)
        GameObject::Instantiate(*platform::Resources::Load(GameMasterHandler::kTemplateName));
}
