/*
 * Fills the callback slots of the room, the match manager, the call tables and the fighters' parts
 * with small lambdas that pass events on to the arena. The lambdas look their target up through
 * shared instances at call time, so connecting can happen before the arena exists, and an absent
 * target makes the call do nothing or give null, false or a default. Where one panel or fighter
 * has to be remembered, a handle is captured and tested again on use. The spawn request runs the
 * other way, gathering the selected slot's data from the user stores into one record.
 */
#include "match/ArenaAssembly.h"
#include "match/BackgroundConfiguration.h"
#include "match/CameraEffects.h"

#include <functional>
#include <string>

#include "appearance/CharacterOutfit.h"
#include "appearance/FacesetHandler.h"
#include "core/APIDatabase.h"
#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserAnimationInventory.h"
#include "core/UserAttributePointsInventory.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserOutfitInventory.h"
#include "core/UserProfile.h"
#include "core/UserTechniqueInventory.h"
#include "core/UserTransformationInventory.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/PlayerConfiguration.h"
#include "match/GameplayChat.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayDatabase.h"
#include "match/GameplayHUD.h"
#include "match/GameplayManager.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/OpponentHUD.h"
#include "match/PlayerCamera.h"
#include "match/RPCS.h"
#include "match/Room.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "records/InventoryElement.h"
#include "records/TeleportProperty.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/FXPooling.h"
#include "techniques/GameplayFXManager.h"
#include "ui/SelectElementMenu.h"
#include "world/MapController.h"

using platform::Vector2;
using platform::Vector3;

namespace ArenaAssembly {
namespace {

// Null while no arena is registered, so callers test the result before they reach for a part.
GameplayComponents* Arena() {
    return GameplayComponents::instance.Get();
}

MapController* Map() {
    return MapController::instance.Get();
}

// Null has two causes here, no arena or an arena without this part, and callers treat both alike.
GameplayConfiguration* Configuration() {
    GameplayComponents* arena = Arena();
    return arena ? arena->arenaConfig.Get() : nullptr;
}

PlayerCamera* Camera() {
    GameplayComponents* arena = Arena();
    return arena ? arena->playerCamera.Get() : nullptr;
}

GameplayChat* Chat() {
    GameplayComponents* arena = Arena();
    return arena ? arena->Chat.Get() : nullptr;
}

}  // namespace

// The lambdas capture nothing from `room`, so they stay valid however long the room or a copy of
// its reactions lives.
void ConnectRoom(Room& room) {
    RoomReactions& r = room.reactions;
    r.enableAnimatedObjects = [](bool up) {
        if (MapController* map = Map()) map->EnableAnimatedObjects(up);
    };
    r.syncTileDamage = [](Vector3 position, float life) {
        if (MapController* map = Map()) map->SyncTileDamage(position, life);
    };
    r.syncTileAwake = [](const std::string& json) {
        if (MapController* map = Map()) map->SyncTileAwake(json);
    };
    // The room's cell is repacked field by field into the map's own cell type.
    r.destroyTileByRPC = [](TileCell cell) {
        if (MapController* map = Map()) map->DestroyTileByRPC({cell.x, cell.y, cell.z});
    };
    // The JSON text goes to the map unparsed; reading it is the map's job.
    r.destroyTileAwake = [](const std::string& json) {
        if (MapController* map = Map()) map->DestroyTileAwake(json);
    };
    r.requestTextFX = [](const std::string& text, Vector2 position, bool critical) {
        GameplayComponents* arena = Arena();
        // The conditional gives null without an arena, so the one test covers both the missing
        // arena and the missing pool.
        if (FXPooling* pool = arena ? arena->FXPooling.Get() : nullptr)
            pool->RequestTextFX(text, position, critical);
    };
    // Facing right.
    r.requestExplosion = [](Vector2 position) {
        if (EffectPooling* pool = EffectPooling::instance())
            pool->RequestRandomEffect(EffectType::Explosion, position, 1);
    };
    r.enableGameplayWindow = [](bool enable) {
        if (GameplayConfiguration* configuration = Configuration())
            configuration->EnableGameplayWindow(enable);
    };
    r.setTeamPoint = [](const std::string& team) {
        if (GameplayConfiguration* configuration = Configuration())
            configuration->SetTeamPoint(team);
    };
    // The camera stays on the fallen fighter.
    r.focusCamera = [](Vector3 position) {
        if (PlayerCamera* camera = Camera()) camera->SetPosition(position.x, position.y, true);
    };
    r.deathZoom = [] {
        GameplayComponents* arena = Arena();
        if (CameraEffects* effects = arena ? arena->CameraFX.Get() : nullptr)
            effects->OnDeathEffect();
    };
    r.updateLog = [](const std::string& line) {
        if (GameplayChat* chat = Chat()) chat->UpdateLog(line);
    };
    r.updateChat = [](const std::string& line) {
        if (GameplayChat* chat = Chat()) chat->UpdateChat(line);
    };
    r.playerDefeated = [] {
        if (GameplayManager* manager = GameplayManager::Instance()) manager->PlayerDefeated();
    };
    // The configuration hears of the spawn before the manager does. The two lookups are
    // independent, so the manager is still told when the configuration is absent. The command
    // argument is part of the slot's signature and is not used.
    r.onOwnerSpawn = [](PlayerInstance* player, PlayerCommand*) {
        if (GameplayConfiguration* configuration = Configuration())
            configuration->OnPlayerSpawn(player);
        if (GameplayManager* manager = GameplayManager::Instance()) manager->OnPlayerSpawn();
    };
    // The camera attaches to the owner's fighter and the backgrounds move again.
    // The opponent's panel follows the copy's health in a ranked match.
    r.connectOpponentHUD = [](BasePlayerInstance* fighter) {
        GameplayComponents* arena = Arena();
        GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr;
        OpponentHUD* panel = ui ? ui->OpponentHUD.Get() : nullptr;
        ControllerHealth* health = fighter ? fighter->Health() : nullptr;
        // Both ends are needed before anything is touched: a fighter without health leaves the
        // panel as it was.
        if (!panel || !health) return;
        panel->ResetComponent();
        // The callback is stored in the fighter's health, which may outlive the panel. A handle
        // gives null once the panel is gone, where a raw pointer would dangle.
        platform::Handle<OpponentHUD> shown(panel);
        health->OnChangeHealth = [shown](float value) {
            if (OpponentHUD* p = shown.Get()) p->OnChangeHealth(value);
        };
    };
    // The camera is bound to the fighter before the layers are told of the spawn. The layers'
    // ConfigureOnSpawn ignores the position it is given; what counts is that the call happens once
    // for each spawn, because the first one after the set-up is only noted.
    r.initializeClient = [](BasePlayerInstance* fighter) {
        if (!fighter) return;
        if (PlayerCamera* camera = Camera()) camera->OwnerIt(fighter->gameObject);
        GameplayComponents* arena = Arena();
        if (BackgroundConfiguration* layers =
                arena ? arena->backgroundConfiguration.Get() : nullptr)
            layers->ConfigureOnSpawn(fighter->gameObject->transform.Position().XY());
    };
}

void ConnectMatchFlow(GameplayManager& manager) {
    GameplayManagerReactions& r = manager.reactions;
    r.initializeStand = [] {
        GameplayComponents* arena = Arena();
        if (GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr) ui->InitializeStand();
    };
    r.initializeGameplay = [](int vocationId) {
        StaticComponents* hub = StaticComponents::instance.Get();
        const GameSettings* settings = hub ? hub->gameSettings : nullptr;
        // The cast does not check the id's range. The GetVocation lookup below does that work: an
        // id the settings have no entry for opens nothing.
        const auto vocation = static_cast<Vocation>(vocationId);
        GameplayComponents* arena = Arena();
        GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr;
        if (ui && settings && settings->GetVocation(vocation)) ui->InitializeGameplay(vocation);
    };
    r.hideControlWindow = [] {
        if (GameplayConfiguration* configuration = Configuration())
            configuration->EnableGameplayWindow(false);
    };
    r.goodByeCamera = [] {
        if (PlayerCamera* camera = Camera()) camera->GoodByeCamera();
    };
    // Without a map the answer is false, the same as for a map that is no hunt area.
    r.huntArea = [] {
        MapController* map = Map();
        return map && map->HuntArea();
    };
    // The in-match bag's item grid, closed before a defeat's windows.
    r.isItemGridOpen = [] {
        SelectElementMenu* grid = SelectElementMenu::instance.Get();
        return grid && grid->Openned;
    };
    // `then` carries the caller's next step, so it has to run even when there is no grid to close.
    // With a grid it is moved into Close; without one it runs here at once. The empty test matters
    // because calling an empty std::function throws.
    r.closeItemGrid = [](std::function<void()> then) {
        if (SelectElementMenu* grid = SelectElementMenu::instance.Get())
            grid->Close(std::move(then));
        else if (then)
            then();
    };
    // The request is built when the reaction is called, so it reflects the slot selected at that
    // moment and not the one selected when the scene was connected.
    r.selectedCharacter = [] { return SelectedCharacter(); };
    r.setMenuSound = [] {
        StaticComponents* hub = StaticComponents::instance.Get();
        if (hub && hub->soundManager) hub->soundManager->SetMenuSound();
    };
    // Items were used in the match: the next screen that needs them downloads both lists again.
    r.markItemDataStale = [] {
        // The two flags are cleared independently, so a missing database does not keep the
        // inventory's flag set, or the reverse.
        StaticComponents* hub = StaticComponents::instance.Get();
        if (hub && hub->APIDatabase()) hub->APIDatabase()->ItemDataDownloaded = false;
        if (hub && hub->UserInventory()) hub->UserInventory()->ItemDataDownloaded = false;
    };
}

void ConnectOwnerCalls(RPCS& calls) {
    // A pipe teleport places the camera; it goes on following the fighter.
    calls.reactions.placeCamera = [](Vector2 position) {
        // The last argument is false here, while the room's focusCamera passes true to hold the
        // camera on a place.
        if (PlayerCamera* camera = Camera()) camera->SetPosition(position.x, position.y, false);
    };
}

// The callback first chooses which face to draw on, then draws the outfit at the fighter's current
// stage. It leaves quietly when no face was chosen or the fighter has no outfit.
void ConnectConfiguration(PlayerConfiguration& configuration) {
    configuration.configureFaceset = [](BasePlayerInstance& fighter, bool baseOutfit) {
        // The own HUD shows the local fighter outside the walkable lobby (its hunt areas count
        // as outside); every other fighter shows on the opponent's panel of a ranked match.
        StaticComponents* hub = StaticComponents::instance.Get();
        MapController* map = Map();
        // With OnLobby set and a map that is a hunt area, this is false, so the local fighter uses
        // its own HUD. With OnLobby set and no hunt area or no map, it is true. Without a hub or a
        // network client it is false as well.
        const bool lobby =
            hub && hub->networkClient && hub->networkClient->OnLobby && !(map && map->HuntArea());
        const bool ranked = hub && hub->networkClient && hub->networkClient->IsRankedMatch;
        GameplayComponents* arena = Arena();
        GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr;
        // Stays null when neither branch applies, for example for another player's fighter outside
        // a ranked match, and the callback then ends without drawing.
        FacesetHandler* face = nullptr;
        if (fighter.isNetworkClient && !lobby) {
            GameplayHUD* hud = ui ? ui->HUDComponent.Get() : nullptr;
            face = hud ? hud->facesetHandler.Get() : nullptr;
        } else if (ranked) {
            OpponentHUD* panel = ui ? ui->OpponentHUD.Get() : nullptr;
            face = panel ? panel->FacesetHandler() : nullptr;
        }
        const CharacterOutfit* outfit = fighter._characterOutfit;
        if (!face || !outfit) return;
        const ControllerTransformation* stage = fighter._transformationController;
        // A fighter without a transformation controller is drawn at stage 0.
        face->ConfigureFaceset(baseOutfit ? outfit->BaseOutfit() : outfit->CurrentCharacterOutfit(),
                               stage ? stage->currentTransformation : 0);
    };
}

namespace {

// The arena's effects manager; found in the scene when a fighter is dressed before its start.
const GameplayFXManager* EffectsManager() {
    // The result is stored in the manager's shared `instance`, so later calls skip the search. A
    // search that finds nothing leaves it null, and the next call searches again.
    if (!GameplayFXManager::instance)
        GameplayFXManager::instance =
            platform::GameObject::FindObjectOfType<GameplayFXManager>(true);
    return GameplayFXManager::instance.Get();
}

}  // namespace

// Both suppliers hand out a pointer and not a copy, and give null without an effects manager, so
// the outfit has to test what it receives.
void ConnectOutfit(CharacterOutfit& outfit) {
    outfit.spark = [](int level) -> const OutfitData* {
        const GameplayFXManager* fx = EffectsManager();
        return fx ? fx->GetSpark(level) : nullptr;
    };
    outfit.floorCharge = []() -> const OutfitData* {
        const GameplayFXManager* fx = EffectsManager();
        return fx ? fx->FloorCharge() : nullptr;
    };
}

void ConnectFighterCalls(RPCS& calls, platform::Transform& fighter) {
    // The handle is taken now because the lambda outlives this call: capturing the `fighter`
    // reference would leave it dangling once the fighter is destroyed.
    platform::Handle<platform::GameObject> at(fighter.gameObject);
    calls.reactions.playTeleportFadeIn = [at](int teleportId) {
        platform::GameObject* object = at.Get();
        GameplayComponents* arena = Arena();
        const GameplayDatabase* tables = arena ? arena->GameplayDatabase.Get() : nullptr;
        // The style is looked up by id on each call, so an unknown id or a missing table ends in
        // the null test below.
        const TeleportProperty* style = tables ? tables->GetTeleportProperty(teleportId) : nullptr;
        EffectPooling* pool = EffectPooling::instance();
        if (!object || !style || !style->FadeInEffect() || !pool) return;
        // The position is read at the moment of the call, so the effect appears where the fighter
        // then stands. Only x and y are passed; depth is dropped.
        pool->RequestEffect(*style->FadeInEffect(), object->transform.Position().XY(), 1, 0);
    };
}

// The stores are optional one by one: a store that is absent leaves its fields at their defaults,
// and the request is still returned. The values are copied, so later changes in the stores do not
// reach a request already built.
RespawnData SelectedCharacter() {
    RespawnData data;
    StaticComponents* hub = StaticComponents::instance.Get();
    UserData* slots = hub ? hub->UserData() : nullptr;
    const CustomCharacter* slot = slots ? slots->SelectedSlot() : nullptr;
    if (!slot) {
        platform::Log::Warning("no character slot is selected: the spawn request is bare");
        // The id falls back to 0 when there is no user data at all.
        data.slotId = slots ? slots->currentSlot : 0;
        return data;
    }
    data.characterName = slot->characterName;
    data.slotId = slot->slotId;
    data.raceId = slot->raceId;
    data.alignmentId = slot->alignmentId;
    data.vocationId = slot->vocationId;
    // The outfit and the attribute points travel as JSON text, while techniques and
    // transformations are copied as they are.
    if (auto* outfit = UserOutfitInventory::instance.Get())
        data.outfitJson = WriteInventoryElements(outfit->inventory);
    if (auto* techniques = UserTechniqueInventory::instance.Get())
        data.techniques = techniques->techniqueInventory;
    if (auto* points = UserAttributePointsInventory::instance.Get())
        data.attributePointsJson = platform::ToJson(points->attributePoints).dump();
    // One store supplies all three animation variants, each looked up by its own type.
    if (auto* animations = UserAnimationInventory::instance.Get()) {
        data.idleAnimation = animations->GetAnimation(AnimationType::idle);
        data.energyAnimation = animations->GetAnimation(AnimationType::energy);
        data.runAnimation = animations->GetAnimation(AnimationType::run);
    }
    if (auto* transformation = UserTransformationInventory::instance.Get()) {
        data.transformations = transformation->transformationData.userTransformations;
        data.currentTransformationId = transformation->transformationData.currentTransformationId;
    }
    // `hub` needs no test here: a slot was found, and slots are reached only through the hub. The
    // guild data is tested because an account may have none, and the guild fields then keep their
    // defaults.
    if (const UserProfile* profile = hub->UserProfile(); profile && profile->guildData) {
        data.guildName = profile->guildData->guild.name;
        data.guildColor = profile->guildData->guild.color;
    }
    return data;
}

}  // namespace ArenaAssembly
