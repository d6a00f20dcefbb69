/*
 * Turns a fighter just created over the network into a working one, using the spawn data carried
 * by its view. It registers the fighter with the room, prepares the arena and HUD according to
 * ownership and ranked mode, applies the data to the fighter's configuration, initialises it as
 * client or proxy, and finally enters it in the arena's registry. The order matters, since later
 * steps build on earlier ones. Destruction undoes the room registration.
 */
#include "match/OnInstantiate.h"

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/GlobalInput.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/PlayerManager.h"
#include "fighters/PlayerSpawnData.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayHUD.h"
#include "match/GameplayInventory.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "records/UserTechnique.h"

namespace {

GameplayConfiguration* ArenaConfiguration() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena ? arena->arenaConfig.Get() : nullptr;
}

// Without a hub or a client the match counts as unranked.
bool IsRankedMatch() {
    const StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->IsRankedMatch;
}

}  // namespace

void OnInstantiate::OnNetworkInstantiate(const platform::NetMessageInfo& info) {
    // Leaving here keeps `registered_` false, so OnDestroy has nothing to undo.
    if (!_instance) {
        platform::Log::Error("fighter ", info.viewId, " created without its root");
        return;
    }
    const platform::NetworkView* view = GetNetworkView();
    // Without a view the data is read from an empty argument list, and the setup still goes on.
    PlayerSpawnData data =
        PlayerSpawnData::Read(view ? view->InstantiationData() : platform::NetArgs{});
    gameObject->SetName(data.userName);

    Room* room = Room::instance.Get();
    if (room) {
        // The id is stored next to the flag so that OnDestroy removes the same object and id pair
        // that was registered here.
        room->RegisterPlayer(gameObject, data.networkId);
        registered_ = true;
        networkId_ = data.networkId;
    } else {
        platform::Log::Warning("fighter '", data.userName, "' created outside a match room");
    }
    // The arena learns of the owner's fighter before the fighter is configured.
    RoomReactions* reactions = room ? &room->reactions : nullptr;
    bool ranked = IsRankedMatch();
    if (_instance->IsNetworkClient()) {
        auto* player = dynamic_cast<PlayerInstance*>(_instance);
        if (reactions) reactions->onOwnerSpawn(player, _controller);
        // The new fighter starts with full bars and nothing locks its auxiliary input.
        GameplayComponents* arena = GameplayComponents::instance.Get();
        // The HUD is reset directly only when the arena has no match UI to do it.
        if (GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr)
            ui->ResetHUD();
        else if (GameplayHUD* hud = GameplayHUD::instance.Get())
            hud->ResetComponent();
        // The bag holds what the server allows in this life.
        if (GameplayInventory* bag = GameplayInventory::Instance()) bag->Init();
        // The match HUD's buttons reach this fighter's command layer.
        if (GlobalInput* bridge = GlobalInput::instance.Get()) bridge->Configure(_controller);
        if (!ranked) {
            // The arena's own control window, which the previous fighter's death hid.
            if (GameplayConfiguration* configuration = ArenaConfiguration())
                configuration->EnableGameplayWindow(true);
        } else if (reactions) {
            // `reactions` is set only when `room` is, so the room needs no check of its own here.
            reactions->initializeRound(room->CurrentRound());
        }
    } else if (ranked && reactions) {
        // In a ranked match each fighter that is not the owner's is treated as the opponent; in
        // other modes a copy touches no HUD at this point.
        reactions->connectOpponentHUD(_instance);
    }
    // Set before the configuration calls below, so code they reach can already find the id on the
    // root.
    _instance->networkId = data.networkId;

    // Identity, appearance and attributes are all in place before InitializeClient or
    // InitializeProxy runs further down. A missing configuration is logged, and the fighter still
    // reaches the registry.
    if (PlayerConfiguration* configuration = _instance->Configuration()) {
        configuration->Configure(data.userName, data.clanName, data.slotName, data.userTeam,
                                 data.networkId, data.rendererLayer, data.privilege);
        configuration->ConfigureCustomization(
            data.techniqueData, data.outfitData, data.raceId, data.alignmentId, data.vocationId,
            data.upgradeData, data.idleAnimation, data.chargeAnimation, data.runAnimation,
            data.transformationData, data.targetTransformation, data.transformationId);
        configuration->ConfigureAttribute(data.attributeData, data.characterAttribute);
    } else {
        platform::Log::Error("fighter '", data.userName, "' has no configuration part");
    }
    // The arena's step first (the camera on the owner's fighter), then the fighter's.
    if (reactions && _instance->IsNetworkClient()) reactions->initializeClient(_instance);
    // Proxies skip the arena's step above and go straight to their own initialisation.
    if (PlayerConfiguration* configuration = _instance->Configuration()) {
        if (_instance->IsNetworkClient())
            configuration->InitializeClient();
        else
            configuration->InitializeProxy();
    }

    // Registering last means that whoever looks through the registry finds a fighter whose setup
    // has already run.
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (::PlayerManager* players = arena ? arena->PlayerManager.Get() : nullptr)
        players->Register(_instance);
    else
        platform::Log::Warning("fighter '", data.userName, "' created without a fighter registry");
}

// Clearing the flag first makes a repeated call harmless. The room is looked up again because it
// may be gone before the fighter, and then there is nothing to remove it from.
void OnInstantiate::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    if (Room* room = Room::instance.Get()) room->DeRegisterPlayer(gameObject, networkId_);
}
