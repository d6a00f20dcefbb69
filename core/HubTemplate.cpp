/*
 * Checks the hub's data file once, then builds the object that carries the game's shared services
 * from it. LoadHubFile parses the file, CheckHubData reads each part into a throwaway component to
 * find errors, and the parsed JSON is then kept in the content. BuildHub and BuildApiComponents
 * later read that JSON into the real components and ignore the results, so LoadHubFile must have
 * succeeded before either runs. The part keys in ForEachConfiguredPart and in the builders must
 * stay the same strings.
 */
#include "core/HubTemplate.h"

#include <algorithm>

#include "core/APIDatabase.h"
#include "core/APILevelUp.h"
#include "core/CoreContent.h"
#include "core/GameDatabase.h"
#include "core/GameSettings.h"
#include "core/GenericService.h"
#include "core/GooglePlayLogin.h"
#include "core/GuildService.h"
#include "core/InventoryService.h"
#include "core/ItemServiceManager.h"
#include "core/LoginService.h"
#include "core/PHPService.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserAbilityInventory.h"
#include "core/UserAlienInventory.h"
#include "core/UserAnimationInventory.h"
#include "core/UserAttributePointsInventory.h"
#include "core/UserCoinManager.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserOutfitInventory.h"
#include "core/UserProfile.h"
#include "core/UserTechniqueInventory.h"
#include "core/UserTransformationInventory.h"
#include "economy/AdsHandler.h"
#include "economy/HyperSoulInventory.h"
#include "economy/UpgradeManager.h"
#include "match/NetworkClient.h"
#include "platform/content/DataCheck.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Audio.h"
#include "records/AbilityProperty.h"
#include "records/BaseCharacter.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/ColorObject.h"
#include "records/LocalTechniqueData.h"
#include "records/MobProperty.h"
#include "records/UserTechnique.h"
#include "techniques/TechniqueDatabase.h"

using platform::GameObject;
using platform::Json;
using platform::Result;

// Keeps the whole parsed file, `version` and `colorDatabase` included. The content shares it as
// const, so several hubs can be built from it without one changing another's values.
struct HubConfiguration {
    // Configured values of the hub's parts, by part name.
    Json parts;
};

namespace {

// The parts of the hub whose configured values the data file may set, by key.
template <class F>
void ForEachConfiguredPart(F&& visit) {
    // The null pointers only carry a type to the visitor and must not be dereferenced.
    // CheckHubData refuses a part key missing from this list, and a listed key takes effect only
    // where a builder also reads it.
    visit("PHPService", static_cast<PHPService*>(nullptr));
    visit("AdsHandler", static_cast<AdsHandler*>(nullptr));
    visit("UserCoinManager", static_cast<UserCoinManager*>(nullptr));
    visit("InventoryService", static_cast<InventoryService*>(nullptr));
    visit("GenericService", static_cast<GenericService*>(nullptr));
    visit("GuildService", static_cast<GuildService*>(nullptr));
    visit("NetworkClient", static_cast<NetworkClient*>(nullptr));
    visit("GameSettings", static_cast<GameSettings*>(nullptr));
    visit("UserAnimationInventory", static_cast<UserAnimationInventory*>(nullptr));
    // Not a part of the hub: the login service of each scene's web-service registry.
    visit("LoginService", static_cast<LoginService*>(nullptr));
}

// What the lookups of the configured lists rely on: one transformation per id, each for a
// vocation, and a default animation variant of every kind.
Result<void> CheckConfiguredLists(const Json& hub, const std::string& source) {
    // Without a GameSettings key this whole block is skipped. The local `settings` only receives
    // the values for checking and is dropped at the end of the block.
    if (auto it = hub.find("GameSettings"); it != hub.end()) {
        GameSettings settings;
        // Read just before, so it reads.
        if (auto r = platform::ReadInto(*it, settings, source, "$.GameSettings"); !r) return r;
        const auto& elements = settings.transformations;
        if (auto r =
                platform::CheckRecord(elements, nullptr, source, "$.GameSettings.transformations");
            !r)
            return r;
        if (auto r = platform::CheckUnique(
                elements, [](const TransformationElement& e) { return e.id; }, source,
                "$.GameSettings.transformations", "id");
            !r)
            return r;
        // The index goes into the error's path: a third element without a vocation is reported at
        // `$.GameSettings.transformations[2].requiredVocation`.
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i].requiredVocation == Vocation::None)
                return platform::DataError(
                    source,
                    "$.GameSettings.transformations[" + std::to_string(i) + "].requiredVocation",
                    "is 0, which is no vocation");
        // A new character takes the first vocation when none can be chosen, so every player
        // must have one.
        const auto& vocations = settings.vocationDatabase;
        const std::string vocationsAt = "$.GameSettings.vocationDatabase";
        if (auto r = platform::CheckUnique(
                vocations, [](const VocationProperty& v) { return static_cast<int>(v.vocation); },
                source, vocationsAt, "vocation");
            !r)
            return r;
        for (size_t i = 0; i < vocations.size(); ++i)
            if (vocations[i].vocation == Vocation::None)
                return platform::DataError(source,
                                           vocationsAt + "[" + std::to_string(i) + "].vocation",
                                           "is 0, which is no vocation");
        // none_of is true for an empty list, so an empty vocation list fails here too. More than
        // one default passes.
        if (std::none_of(vocations.begin(), vocations.end(),
                         [](const VocationProperty& v) { return v.isDefault; }))
            return platform::DataError(source, vocationsAt,
                                       "has no default vocation, which every player has");
    }
    // Declared outside the key test: when the file has no UserAnimationInventory, the checks below
    // still run, on the component's built-in values.
    UserAnimationInventory animations;
    if (auto it = hub.find("UserAnimationInventory"); it != hub.end())
        if (auto r = platform::ReadInto(*it, animations, source, "$.UserAnimationInventory"); !r)
            return r;
    const std::string at = "$.UserAnimationInventory.defaultAnimations";
    if (auto r = platform::CheckRecord(animations.defaultAnimations, nullptr, source, at); !r)
        return r;
    if (auto r = platform::CheckUnique(
            animations.defaultAnimations, [](const UserAnimation& a) { return a.type; }, source, at,
            "Type");
        !r)
        return r;
    // Asks the component's own lookup instead of searching the list, so the check accepts just
    // what GetDefaultAnimation can find.
    for (AnimationType kind : {AnimationType::idle, AnimationType::energy, AnimationType::run})
        if (!animations.GetDefaultAnimation(kind))
            return platform::DataError(
                source, at,
                "has no default variant of kind " + std::to_string(static_cast<int>(kind)));
    return {};
}

// Works from the outside in: the root's type, the key names, the version and palette, each part,
// and last the rules for the lists. The first error ends it. Version and palette are written
// straight into `content`, so after a failure `content` may already hold some of the file's
// values.
Result<void> CheckHubData(const Json& hub, const std::string& source, CoreContent& content) {
    // The key walk below needs an object, so a list or a number at the root is refused first.
    if (!hub.is_object())
        return platform::DataError(source, "$",
                                   "expected an object, found " + platform::JsonTypeName(hub));
    constexpr auto kRefuse = platform::UnknownKeys::Refuse;
    // Every key of the file is the version, the palette or a part's configured values.
    for (auto it = hub.begin(); it != hub.end(); ++it) {
        bool known = it.key() == "version" || it.key() == "colorDatabase";
        // Once true, `known` stays true, so later parts that don't match can't undo an earlier
        // match.
        ForEachConfiguredPart([&](const char* key, auto*) { known = known || it.key() == key; });
        if (!known)
            return platform::DataError(source, "$." + platform::ShownText(it.key()),
                                       "unknown key, not read here (misspelt?)");
    }
    if (auto it = hub.find("version"); it != hub.end()) {
        if (auto version = platform::ReadInto(*it, content.version, source, "$.version"); !version)
            return version;
    }
    if (auto it = hub.find("colorDatabase"); it != hub.end()) {
        auto palette =
            platform::ReadInto(*it, content.colorDatabase, source, "$.colorDatabase", kRefuse);
        if (palette)
            palette =
                platform::CheckRecord(content.colorDatabase, nullptr, source, "$.colorDatabase");
        if (!palette) return palette;
        // Stored colours are positions, so an entry's id must be its position.
        palette = platform::CheckIdsArePositions(
            content.colorDatabase, [](const ColorObject& c) { return c.id; }, source,
            "$.colorDatabase", "id");
        if (!palette) return palette;
    }
    // Shared by all visits, because the visitor can't stop the walk: once a part has failed, the
    // remaining visits return at once and the first error is the one reported.
    Result<void> result;
    ForEachConfiguredPart([&](const char* key, auto* type) {
        if (!result) return;
        auto it = hub.find(key);
        if (it == hub.end()) return;
        // The pointer's type gives the component type, and the probe is dropped after the read.
        // Unknown keys inside a part are refused here; the builders' reads don't ask for that.
        std::remove_pointer_t<decltype(type)> probe;
        result = platform::ReadInto(*it, probe, source, std::string("$.") + key, kRefuse);
    });
    if (!result) return result;
    // Runs last because it reads GameSettings and UserAnimationInventory again and counts on the
    // probes having read them without error.
    return CheckConfiguredLists(hub, source);
}

}  // namespace

Result<void> LoadHubFile(const std::filesystem::path& file, CoreContent& content) {
    auto hubJson = platform::LoadJsonFile(file);
    if (!hubJson) return platform::Error{hubJson.ErrorMessage()};
    if (auto checked = CheckHubData(hubJson.Value(), file.string(), content); !checked)
        return checked;
    // Set only once the checks have passed, since the JSON is moved away here. The builders
    // dereference this pointer without testing it.
    content.hubConfiguration =
        std::make_shared<const HubConfiguration>(HubConfiguration{std::move(hubJson.Value())});
    return {};
}

// Builds one hub on `root`. `content` must come from a successful load and have its `gameDatabase`
// set, as both pointers are dereferenced without a test.
void BuildHub(GameObject& root, const CoreContent& content,
              const std::vector<std::shared_ptr<const RaceObject>>& races) {
    auto* hub = root.AddComponent<StaticComponents>();
    hub->orvane = content.orvane;
    hub->version = content.version;
    hub->colorDatabase = content.colorDatabase;
    // A copy, so that the recovery-item list each hub fills on first use starts empty.
    hub->GameDatabase = std::make_shared<GameDatabase>(*content.gameDatabase);
    hub->characterList = content.characterList;
    hub->techniqueDatabase = std::make_shared<TechniqueDatabase>();

    const Json& configured = content.hubConfiguration->parts;
    // Returns `part`, so that adding, configuring and storing a component fit in one statement. A
    // part whose key the file leaves out keeps its defaults.
    auto configure = [&](const char* key, auto* part) {
        // Dropped: LoadHubFile read the same parts into probes and stopped on any error.
        if (auto it = configured.find(key); it != configured.end())
            (void)platform::ReadInto(*it, *part, kHubFile, std::string("$.") + key);
        return part;
    };
    hub->PHPService = configure("PHPService", root.AddComponent<PHPService>());
    hub->AdsHandler = configure("AdsHandler", root.AddComponent<AdsHandler>());
    hub->GooglePlayLogin = root.AddComponent<GooglePlayLogin>();
    hub->_upgradeManager = root.AddComponent<UpgradeManager>();
    hub->gameSettings = configure("GameSettings", root.AddComponent<GameSettings>());
    // Comes after configure, so the races handed in win over anything read from the file.
    hub->gameSettings->raceDatabase = races;
    hub->networkClient = configure("NetworkClient", root.AddComponent<NetworkClient>());
    hub->userData = root.AddComponent<UserData>();
    // The selected slot's stores.
    root.AddComponent<UserOutfitInventory>();
    root.AddComponent<UserTechniqueInventory>();
    root.AddComponent<UserAbilityInventory>();
    root.AddComponent<UserAttributePointsInventory>();
    configure("UserAnimationInventory", root.AddComponent<UserAnimationInventory>());
    root.AddComponent<UserTransformationInventory>();
    root.AddComponent<UserAlienInventory>();
    // The slot's companion, loaded with the slot's other stores.
    HyperSoulInventory* companions = root.AddComponent<HyperSoulInventory>();
    // This pointer is static, so it names the store of the hub built last.
    HyperSoulInventory::instance = companions;
    platform::Handle<HyperSoulInventory> equipped(companions);
    // The loader holds a handle, so a call after the companion store is gone does nothing instead
    // of using a dead pointer.
    hub->userData->loadHyperSoul = [equipped](int slot) {
        if (HyperSoulInventory* c = equipped.Get()) c->Load(slot);
    };
    hub->_APIDatabase = root.AddComponent<APIDatabase>();
    hub->userProfile = root.AddComponent<UserProfile>();
    hub->userInventory = root.AddComponent<UserInventory>();
    hub->_APIUserManager = configure("UserCoinManager", root.AddComponent<UserCoinManager>());
    hub->_inventoryService = configure("InventoryService", root.AddComponent<InventoryService>());
    hub->_genericService = configure("GenericService", root.AddComponent<GenericService>());
    hub->_guildService = configure("GuildService", root.AddComponent<GuildService>());
    hub->_levelUp = root.AddComponent<APILevelUp>();
    // The economy's price chooser replaces this one when it is assembled.
    ConnectSinglePriceChooser(*root.AddComponent<ItemServiceManager>());
    // Only the hub's own web client carries the bearer token.
    hub->_inventoryService->_php = hub->PHPService;
    // Until this link is made, GenericService answers each request with its no-client failure.
    hub->_genericService->_php = hub->PHPService;
    hub->_guildService->_php = hub->PHPService;

    auto* sound = root.AddComponent<SoundManager>();
    // The music and the ambience play in the mixer groups whose levels the arena's map sets.
    auto source = [&](const char* name, bool loop, const char* levelParameter) {
        // Each source sits on its own child of the hub's object. `levelParameter` picks the mixer
        // group; null, as for the effects, leaves the output as the component made it.
        auto* object = GameObject::Create(name, &root.transform);
        auto* audio = object->AddComponent<platform::AudioSource>();
        audio->loop = loop;
        if (levelParameter) audio->output = sound->mainAudioMixer.Group(levelParameter);
        return audio;
    };
    sound->audioSourceLoop = source("Music", true, "RoomTheme");
    sound->ambienceSource = source("Ambience", true, "Ambience");
    sound->fxSource = source("Effects", false, nullptr);
    // Assigned after the three sources are set, so the hub's pointer leads to a manager that
    // already has them.
    hub->soundManager = sound;
}

// Builds the registry and its login service apart from the hub but from the same parsed file, so
// the load must have succeeded here too. Without a LoginService key the service keeps its
// defaults.
void BuildApiComponents(GameObject& root, const CoreContent& content) {
    auto* registry = root.AddComponent<APIComponents>();
    registry->LoginService = root.AddComponent<LoginService>();
    const Json& configured = content.hubConfiguration->parts;
    // The result is dropped as in BuildHub: a probe has already read the same JSON without error.
    if (auto it = configured.find("LoginService"); it != configured.end())
        (void)platform::ReadInto(*it, *registry->LoginService, kHubFile, "$.LoginService");
}
