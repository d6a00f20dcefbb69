/*
 * Loads the match's three data files and registers what builds the arena scene and the match's
 * templates. Loading stores the parsed data in the shared content, and the scene builder reads it
 * from there when the arena is entered. The builder creates one object per service and notes many
 * of them in a GameplayComponents registry, through which the fighters' links later find the
 * camera effects, the aura sound and the chat. The arena configuration is created early and gets
 * its steps towards the end, once the camera, the backgrounds and the match manager exist.
 */
#include "match/MatchContent.h"

#include <functional>
#include <utility>

#include "appearance/AppearanceContent.h"
#include "appearance/FacesetHandler.h"
#include "appearance/OutfitComponent.h"
#include "appearance/OutfitPoolingUI.h"
#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/GameOptions.h"
#include "core/GenericService.h"
#include "core/Orvane.h"
#include "core/WebRecords.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/FightersContent.h"
#include "fighters/PlayerManager.h"
#include "fighters/StandManager.h"
#include "match/ArenaAssembly.h"
#include "match/BackgroundConfiguration.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayDatabase.h"
#include "match/GameplayManager.h"
#include "match/GameplayUI.h"
#include "match/MatchTemplates.h"
#include "match/MenuAssembly.h"
#include "match/ParallaxBackground.h"
#include "match/PlayerCamera.h"
#include "match/RoomManager.h"
#include "match/RoomTemplates.h"
#include "platform/content/DataCheck.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Audio.h"
#include "records/EffectProperty.h"
#include "records/LocalTechniqueData.h"
#include "records/UserTechnique.h"
#include "techniques/CharacterHelper.h"
#include "techniques/EffectPooling.h"
#include "techniques/FXPooling.h"
#include "techniques/GameplayFXManager.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniquesContent.h"
#include "world/InteractableManager.h"

namespace {

constexpr const char* kAuraSound = "fx/charge";
constexpr const char* kRoomsFile = "rooms.json";
// Among the canvases: the world's floating texts under the match HUD (10).
constexpr int kFloatingTextOrder = 5;

// Stops at the first file that fails and returns its message. The content is set after the last
// check, so a failed load leaves no half-filled MatchContent behind.
platform::Result<void> Load(GameContent& content) {
    auto database = LoadGameplayDatabase(content.dataDir / "gameplay_database.json");
    if (!database) return platform::Error{database.ErrorMessage()};
    auto style = platform::LoadCheckedFile<GameStyle>(content.dataDir / "game_style.json", nullptr);
    if (!style) return platform::Error{style.ErrorMessage()};
    auto rooms =
        platform::LoadCheckedFile<RoomScreens>(content.dataDir / kRoomsFile, content.assets.get());
    if (!rooms) return platform::Error{rooms.ErrorMessage()};
    // The rooms are checked against the maps of CoreContent, so that part must already be in
    // `content` when this runs. Each file may be well formed by itself and still disagree with the
    // other.
    if (auto agreed = CheckRoomData(content.Get<CoreContent>().orvane->Maps(), rooms.Value(),
                                    (content.dataDir / "orvane.json").string(),
                                    (content.dataDir / kRoomsFile).string());
        !agreed)
        return platform::Error{agreed.ErrorMessage()};
    content.Set(MatchContent{std::move(database.Value()), std::move(style.Value()),
                             std::move(rooms.Value())});
    return {};
}

platform::Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    // The builder keeps its own share of `content`, so the data stays alive for as long as the
    // scene is registered, long after Register has returned.
    platform::SceneManager::RegisterScene(kArenaScene, [content] {
        EnterSceneWithHub(true);
        platform::GameObject* registryObject = platform::GameObject::Create("Gameplay Components");
        // Filled step by step below. A member is unset until its line has run, so a part that
        // reads the registry while it is being built must come after the lines that set what it
        // needs.
        auto* registry = registryObject->AddComponent<GameplayComponents>();
        registry->GameStyle = content->Get<MatchContent>().gameStyle;
        registry->PlayerManager = registryObject->AddComponent<PlayerManager>();
        // The arena's own scheduler, which the backgrounds are given further down. A local fighter
        // carries a separate one on its own object.
        registry->Update = registryObject->AddComponent<ControllerUpdate>();
        auto* database = registryObject->AddComponent<GameplayDatabase>();
        database->animationDatabase =
            content->Get<MatchContent>().gameplayDatabase.animationDatabase;
        database->teleportPropertyDatabase =
            content->Get<FightersContent>().dashTeleportStyles.teleportProperties;
        registry->GameplayDatabase = database;
        // The aura's hum, switched on while a fighter charges.
        platform::GameObject* aura =
            platform::GameObject::Create("Aura Sound", &registryObject->transform);
        auto* hum = aura->AddComponent<platform::AudioSource>();
        hum->clip = kAuraSound;
        hum->loop = true;
        hum->playOnAwake = true;
        // Left inactive so that the arena starts silent. The clip loops and is set to play on
        // awake, so activating the object is what brings the hum in and deactivating it is what
        // ends it.
        aura->SetActive(false);
        registry->auraSound = aura;
        platform::GameObject::Create("Effect Pooling")
            ->AddComponent<EffectPooling>()
            ->effectDatabase = content->Get<TechniquesContent>().effects.effectDatabase;
        // The damage numbers draw over the world, under the HUD.
        registry->FXPooling = FXPooling::Create(
            kFloatingTextOrder, content->Get<TechniquesContent>().effects.floatingTexts);
        registry->PivotPooling =
            platform::GameObject::Create("Pivot Pooling")->AddComponent<PivotPooling>();
        // The sprite pieces the fighters' outfits, the shots' art and the cast effects are built
        // from, the one-sprite objects, and the images the HUD's face portrait is drawn with, with
        // its extra images by movement state.
        OutfitPooling::Create();
        platform::GameObject::Create("Simple Outfit Component Pooling")
            ->AddComponent<SimpleOutfitComponentPooling>();
        // The stand companions are made from their template with the pool's pieces.
        platform::GameObject::Create("Stand Manager")->AddComponent<StandManager>();
        platform::GameObject::Create("Outfit Pooling UI Manager")
            ->AddComponent<OutfitPoolingUIManager>();
        platform::GameObject::Create("Faceset Manager")
            ->AddComponent<FacesetManager>()
            ->elementData = content->Get<AppearanceContent>().facesetElements;
        platform::GameObject::Create("Technique Effect Manager")
            ->AddComponent<TechniqueEffectManager>();
        platform::GameObject::Create("Character Helper Pooling")
            ->AddComponent<CharacterHelperPooling>();
        auto* fx =
            platform::GameObject::Create("Gameplay FX Manager")->AddComponent<GameplayFXManager>();
        fx->floorCharge = content->Get<AppearanceContent>().gameplayFX.floorCharge;
        fx->spark = content->Get<AppearanceContent>().gameplayFX.spark;
        platform::GameObject::Create("Technique Pooling")
            ->AddComponent<TechniquePooling>()
            ->specialObjectData = TechniquePooling::DefaultTemplates();
        // Created here because the registry needs it early; its three steps for camera, background
        // and match start are assigned below, after the objects they call have been made.
        registry->arenaConfig = platform::GameObject::Create("Gameplay Configuration")
                                    ->AddComponent<GameplayConfiguration>();
        registry->InteractableManager = platform::GameObject::Create("Interactable Manager")
                                            ->AddComponent<InteractableManager>();
        // The room hotspots' browser.
        registry->InteractableManager->_roomManager =
            AddRoomScreens(registry->InteractableManager->gameObject->transform,
                           content->Get<MatchContent>().roomScreens);
        ConnectNewsRequest(
            *platform::GameObject::Create("Game Options")->AddComponent<GameOptions>());
        // The registry already holds the pools, the arena configuration and the interactable
        // manager, but not yet the camera, its effects or the backgrounds. Interface code that
        // needs those has to look them up later, not while it is being created.
        GameplayUI::Create(*registry);
        platform::GameObject* rig = platform::GameObject::Create(PlayerCamera::kTemplateName);
        PlayerCamera::Build(*rig);
        registry->playerCamera = rig->GetComponent<PlayerCamera>();
        registry->CameraFX = registry->playerCamera->cameraEffects;
        // The steps hold handles, not pointers, because the configuration and the objects it calls
        // are separate and may not go away together. When the target is gone the step does
        // nothing.
        platform::Handle<PlayerCamera> camera = registry->playerCamera;
        registry->arenaConfig->steps.configureCamera = [camera](const ::Map& map,
                                                                platform::Vector2 at) {
            if (PlayerCamera* c = camera.Get()) c->Configure(map, at);
        };
        // The layers hang under the backgrounds' object at the world's origin.
        auto* backgrounds = platform::GameObject::Create("Background Configuration")
                                ->AddComponent<BackgroundConfiguration>();
        // Needs `registry->Update` to be set already, which is why the scheduler is added near the
        // top.
        backgrounds->scheduler = registry->Update;
        registry->backgroundConfiguration = backgrounds;
        platform::Handle<BackgroundConfiguration> layers(backgrounds);
        registry->arenaConfig->steps.configureBackground = [layers](const ::Background& background,
                                                                    platform::Vector2 at) {
            if (BackgroundConfiguration* b = layers.Get()) b->Configure(background, at);
        };
        auto* manager =
            platform::GameObject::Create("Gameplay Manager")->AddComponent<GameplayManager>();
        ArenaAssembly::ConnectMatchFlow(*manager);
        platform::Handle<GameplayManager> flow(manager);
        // The closing callback is handed on to the manager. If the manager is gone, the callback
        // is dropped without running, so a caller must not count on it as a sign that the match
        // began.
        registry->arenaConfig->steps.initializeMatch =
            [flow](bool onLobby, bool isRankedMatch, std::function<void()> onCloseAnimation) {
                if (GameplayManager* m = flow.Get())
                    m->Initialize(onLobby, isRankedMatch, std::move(onCloseAnimation));
            };
    });
    // These templates are registered by name at start-up, outside the scene builder, so they exist
    // before the arena is entered and anything in it is spawned.
    MatchTemplates::Register(content);
    platform::Resources::Register(ParallaxBackground::kTemplateName, ParallaxBackground::Build);
    RegisterRoomTemplates(content);
    MenuAssembly::Register();
    return {};
}

}  // namespace

// Load has to succeed before the arena is entered, since the scene builder that Register sets up
// reads the MatchContent stored by Load.
ContentModule MatchContentModule() {
    return {Load, Register, nullptr};
}
