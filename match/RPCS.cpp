/*
 * Carries a fighter's actions to the game server as remote calls and applies the calls that come
 * back. The senders only pack arguments for the object's network view; Awake registers the
 * handlers, which pass each call to a fighter part or to a reaction. A fighter is the owner's when
 * _playerInstance is set and a copy when _opponentController is set, and this decides which
 * handlers act. Names and argument lists are a contract with the server, so a change here alone
 * breaks the call.
 */
#include "match/RPCS.h"

#include <utility>

#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/NetworkSync.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkView.h"
#include "protocol/RemoteCalls.h"
#include "records/UserTechnique.h"

using platform::NetMessageInfo;
using platform::Vector2;

namespace {

// Without an arena the answer is false, so damage then follows the non-legacy rule.
bool LegacyCombat() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena && arena->GameStyle.legacyCombat;
}

// Every call from this code to a member of reactions passes through here. The reaction is not
// tested for being set, and its type is deduced so that all argument lists can share the one
// function.
template <class F, class... Args>
void Run(const F& reaction, Args&&... args) {
    reaction(std::forward<Args>(args)...);
}

}  // namespace

// Serves both directions: SendOnlyWhileConnected asks it before sending and RPCS_SELF before a
// handler runs.
bool RPCS::ConnectedToGameServer() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->IsConnected();
}

bool RPCS::OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

// Until one of the two links is set, the fighter is neither owner nor copy, and calls meant for
// just one of them are dropped.
bool RPCS::IsOwner() const {
    return _playerInstance != nullptr;
}

bool RPCS::IsCopy() const {
    return _opponentController != nullptr;
}

// ---- senders ------------------------------------------------------------------------------------

void RPCS::Send(std::string_view method, platform::NetArgs args) {
    // An object without a network view drops the call without a message.
    if (auto* view = GetComponent<platform::NetworkView>()) view->RPC(method, std::move(args));
}

// Send leaves the state of the connection to the view; this variant gives the call up before the
// view sees it.
void RPCS::SendOnlyWhileConnected(std::string_view method, platform::NetArgs args) {
    if (!ConnectedToGameServer()) return;
    Send(method, std::move(args));
}

void RPCS::RequestStand(int standId) {
    Send(rpc::RequestStand, {standId});
}

void RPCS::DisposeStand() {
    // The value is a filler for a call that needs one argument; the handler of OnDisposeStand
    // ignores its bool in the same way.
    Send(rpc::DisposeStand, {false});
}

void RPCS::SetStandPos(Vector2 pos) {
    Send(rpc::SetStandPos, {pos});
}

void RPCS::PipeTeleport(Vector2 targetPos) {
    // Only asks. The fighter moves when OnPipeTeleport arrives, with the position given there.
    Send(rpc::PipeTeleport, {targetPos});
}

void RPCS::UseInventoryItem(int itemId) {
    // The inventory is not touched here; its amount changes when OnUseInventoryItem brings the
    // server's number.
    Send(rpc::UseItem, {itemId});
}

void RPCS::ResetRotation() {
    Send(rpc::ResetRotation, {true});
}

void RPCS::OverrireTechniqueDirection(int techniqueNetworkId, int direction) {
    Send(rpc::OverrireTechniqueDirection, {techniqueNetworkId, direction});
}

void RPCS::SyncRotation(Vector2 rotatePointPosition, float angle, int direction) {
    Send(rpc::SyncRotation, {rotatePointPosition, angle, direction});
}

void RPCS::ForceDisposeHelper() {
    Send(rpc::ForceDisposeHelper, {true});
}

void RPCS::FinishTechniqueImmediatly(bool useCompensation, int networkTechniqueIndex) {
    Send(rpc::FinishTechniqueImmediatly, {useCompensation, networkTechniqueIndex});
}

void RPCS::SyncTeleportEffect(int id, bool fadeIn) {
    Send(rpc::SyncTeleportEffect, {id, fadeIn});
}

void RPCS::EnableCollider(const std::string& hash) {
    SendOnlyWhileConnected(rpc::EnableCollider, {hash});
}

void RPCS::DisableCollider() {
    // The 0 is a filler, as the receiving side takes an integer and does not read it.
    SendOnlyWhileConnected(rpc::DisableCollider, {0});
}

void RPCS::SynchronizeAnimation(const std::string& name) {
    SendOnlyWhileConnected(rpc::SynchronizeAnimation, {name});
}

void RPCS::SyncAnimation(const std::string& hash, int effectId, bool enableAura,
                         const std::string& colors, int helper) {
    // Arguments are matched by position: the OnSyncAnimation handler unpacks the same five types
    // in this order.
    SendOnlyWhileConnected(rpc::SyncAnimation, {hash, effectId, enableAura, colors, helper});
}

void RPCS::CancelTechnique() {
    Send(rpc::CancelTechnique, {true});
}

void RPCS::SyncTechnique(int settingsId, int launchCounter, Vector2 position, Vector2 moveDirection,
                         int propertyIndex, int colorIndex, int direction, float angle,
                         const std::string& colors, int helper) {
    // Ten values matched by position. Several neighbours share a type, so swapping two of them
    // would still compile and only show as a wrong technique on the copies.
    Send(rpc::SyncTechnique, {settingsId, launchCounter, position, moveDirection, propertyIndex,
                              colorIndex, direction, angle, colors, helper});
}

void RPCS::OnFlip(int direction) {
    // Flip and FlipRenderer stay separate calls because their answers reach different methods:
    // Flip turns through ControllerTransform::Flip, the other through FlipRendererObject.
    SendOnlyWhileConnected(rpc::Flip, {direction});
}

void RPCS::FlipRenderer(int direction) {
    SendOnlyWhileConnected(rpc::FlipRenderer, {direction});
}

void RPCS::SyncHealth(float value) {
    // Comes back as OnSyncHealth, which hands the value to UpdateOpponentHealth.
    Send(rpc::SyncHealth, {value});
}

void RPCS::PlayerDeath() {
    // OnDead is the name in both directions: sent here, and handled on a copy by OnDeath.
    // EnableAura and EnableDashAura are shared in the same way, while EnableAuraOnly returns as
    // OnEnableAuraOnly.
    Send(rpc::OnDead, {0});
}

void RPCS::OnEnableAura(bool enable) {
    Send(rpc::EnableAura, {enable});
}

void RPCS::EnableAuraOnly(bool enable) {
    Send(rpc::EnableAuraOnly, {enable});
}

void RPCS::EnableFloorFX(bool enable) {
    Send(rpc::EnableFloorFX, {enable});
}

void RPCS::OnEnableDashAura(bool enable) {
    Send(rpc::EnableDashAura, {enable});
}

void RPCS::RequestTransformation(bool increase) {
    // The step is only a wish; the resulting value and its attributes come with
    // OnRequestTransformation.
    SendOnlyWhileConnected(rpc::UpdateTransformation, {increase});
}

void RPCS::RequestPropertyTransformation(int id) {
    Send(rpc::RequestPropertyTransformation, {id});
}

void RPCS::ResetPropertyTransformation() {
    Send(rpc::ResetPropertyTransformation, {true});
}

void RPCS::TeleportToPosition(Vector2 position) {
    // Does not move the fighter on this client; a position from the server arrives under another
    // name, TeleportToPos.
    SendOnlyWhileConnected(rpc::TeleportToPosition, {position});
}

// ---- handlers -----------------------------------------------------------------------------------

void RPCS::Awake() {
    // Without a view nothing is registered, and no remote call reaches this part.
    if (auto* view = GetComponent<platform::NetworkView>()) RegisterCalls(*view);
}

// Fills only what the fighter's own set-up left empty.
void RPCS::Start() {
    // A copy has no _playerInstance and gets no senders, so it cannot send aura changes that
    // belong to its owner.
    if (!_playerInstance) return;
    platform::Handle<RPCS> me(this);
    FighterLinks& links = _playerInstance->partLinks;
    // The link holds a handle, not this, so it turns into a no-op if the fighter's parts outlive
    // this component.
    if (!links.SendEnableAura)
        links.SendEnableAura = [me](bool enable) {
            if (RPCS* self = me.Get()) self->OnEnableAura(enable);
        };
    if (!links.SendEnableAuraOnly)
        links.SendEnableAuraOnly = [me](bool enable) {
            if (RPCS* self = me.Get()) self->EnableAuraOnly(enable);
        };
}

// Every handler goes through a handle: the view may outlive this part by a few lines of the
// object's destruction, and a call is then dropped. A fighter exists only within a session, so
// what still arrives once the game's connection is down is dropped too.
#define RPCS_SELF(...)                                            \
    if (RPCS* self = me.Get(); self && ConnectedToGameServer()) { \
        __VA_ARGS__;                                              \
    }

// Registers the calls that owner and copy both answer, then adds the two one-sided groups. The
// types after On must agree with the handler's parameters in number and order; a handler may take
// the message info as one more parameter at the end.
void RPCS::RegisterCalls(platform::NetworkView& view) {
    platform::Handle<RPCS> me(this);

    view.On<int32_t>(rpc::OnRequestStand, [me](int32_t standId) {
        RPCS_SELF(Run(self->reactions.requestStand, standId));
    });
    view.On<bool>(rpc::OnDisposeStand,
                  [me](bool) { RPCS_SELF(Run(self->reactions.disposeStand)); });
    view.On<Vector2>(rpc::OnSetStandPos,
                     [me](Vector2 pos) { RPCS_SELF(Run(self->reactions.setStandPos, pos)); });
    // The message's timestamp goes along with the position, so that NetworkSync can place the jump
    // in time among its other updates.
    view.On<Vector2>(rpc::OnPipeTeleport, [me](Vector2 pos, const NetMessageInfo& info) {
        RPCS_SELF({
            self->Teleport(pos, info.timestamp);
            if (self->IsOwner()) {
                // Only the playing client has a pipe passage to finish and a camera to move, and
                // both follow the teleport.
                Run(self->reactions.onPipeTeleportComplete);
                Run(self->reactions.placeCamera, pos);
            }
        });
    });
    view.On<Vector2>(rpc::TeleportToPos, [me](Vector2 pos, const NetMessageInfo& info) {
        RPCS_SELF(self->Teleport(pos, info.timestamp));
    });
    view.On<int32_t, bool>(rpc::OnSyncTeleportEffect, [me](int32_t id, bool fadeIn) {
        // Only the fade-in has an effect on arrival; a call with false is dropped here.
        RPCS_SELF(if (fadeIn) Run(self->reactions.playTeleportFadeIn, id));
    });
    view.On<int32_t>(rpc::OnFlipNetwork, [me](int32_t direction) {
        // Both links are tested because a call may arrive when the fighter has no root or no
        // transform part.
        RPCS_SELF(if (self->_instance && self->_instance->ControllerTransform())
                      self->_instance->ControllerTransform()
                          ->Flip(direction));
    });
    view.On<int32_t>(rpc::OnFlipRenderer, [me](int32_t direction) {
        RPCS_SELF(if (self->_instance && self->_instance->ControllerTransform())
                      self->_instance->ControllerTransform()
                          ->FlipRendererObject(direction));
    });
    view.On<int32_t, std::string>(
        rpc::OnRequestTransformation, [me](int32_t value, const std::string& attributeData) {
            // Here the attribute text goes to the reaction unread, whereas the property
            // transformations below apply it first themselves.
            RPCS_SELF(Run(self->reactions.configureOnTransformation, value, attributeData));
        });
    view.On<int32_t, std::string>(rpc::RequestPropertyTransformationOnClient,
                                  [me](int32_t id, const std::string& attributes) {
                                      // The attributes go in before the transformation starts, so
                                      // that whatever it reads from them is already the new set.
                                      RPCS_SELF({
                                          self->ApplyAttributes(attributes);
                                          Run(self->reactions.transformationByProperty, id);
                                      });
                                  });
    view.On<int32_t, std::string>(rpc::OnRequestPropertyTransformation,
                                  [me](int32_t id, const std::string& attributes) {
                                      // True with an id puts the proxy's transformation on; the
                                      // reset below takes it off with false and -1, where no id is
                                      // needed.
                                      RPCS_SELF({
                                          self->ApplyAttributes(attributes);
                                          Run(self->reactions.directProxyTransformation, true, id);
                                      });
                                  });
    // Attributes are restored for owner and copy alike, and first; only the way back to the normal
    // form differs between them.
    view.On<std::string>(rpc::OnResetPropertyTransformation, [me](const std::string& attributes) {
        RPCS_SELF({
            self->ApplyAttributes(attributes);
            if (self->IsOwner())
                Run(self->reactions.resetTransformation);
            else
                Run(self->reactions.directProxyTransformation, false, -1);
        });
    });
    view.On<int32_t>(rpc::OnDefeatOpponent,
                     [me](int32_t index) { RPCS_SELF(self->OnDefeatOpponent(index)); });
    view.On<float, int32_t>(rpc::OnDamage, [me](float damage, int32_t attackerId) {
        RPCS_SELF(self->OnDamage(damage, attackerId));
    });
    // A mob has no player id, so kMobAttacker takes its place and the rest runs as for a fighter's
    // hit.
    view.On<float>(rpc::OnMobDamage,
                   [me](float damage) { RPCS_SELF(self->OnDamage(damage, kMobAttacker)); });
    view.On<std::string>(rpc::UpdateAttributes, [me](const std::string& attributes) {
        RPCS_SELF(self->UpdateAttributes(attributes));
    });
    view.On<bool>(rpc::OnSpawnComplete, [me](bool) {
        RPCS_SELF(if (self->_instance && self->_instance->Configuration())
                      self->_instance->Configuration()
                          ->OnSpawnComplete());
    });
    view.On<float>(rpc::OnSyncHealth, [me](float value) {
        // Not limited to copies: the value is passed on wherever the fighter has a health part.
        RPCS_SELF(if (ControllerHealth* health = self->Health())
                      health->UpdateOpponentHealth(value));
    });

    RegisterCopyCalls(view);
    RegisterOwnerCalls(view);
}

// RPCS_COPY wraps RPCS_SELF, so the handle and the connection are tested before the role. Both
// macros rely on the names me and self, which means that every handler has to capture me under
// that name.
void RPCS::RegisterCopyCalls(platform::NetworkView& view) {
    platform::Handle<RPCS> me(this);
    // Replays of the owner's actions: only a copy has an owner elsewhere to replay.
#define RPCS_COPY(...) RPCS_SELF(if (self->IsCopy()) { __VA_ARGS__; })
    view.On<bool>(rpc::OnResetRotation,
                  [me](bool) { RPCS_COPY(Run(self->reactions.disablePivot)); });
    view.On<int32_t, int32_t>(
        rpc::OnOverrideTechniqueDirection, [me](int32_t id, int32_t direction) {
            RPCS_COPY(Run(self->reactions.overrideTechniqueDirection, id, direction));
        });
    view.On<Vector2, float, int32_t>(
        rpc::OnSyncRotation, [me](Vector2 point, float angle, int32_t direction) {
            RPCS_COPY(Run(self->reactions.rotate, point, angle, direction));
        });
    view.On<bool>(rpc::OnForceDisposeHelper,
                  [me](bool) { RPCS_COPY(Run(self->reactions.disposeHelper)); });
    view.On<bool, int32_t>(
        rpc::OnFinishTechniqueImmediatly, [me](bool compensation, int32_t index) {
            RPCS_COPY(Run(self->reactions.finishTechniqueImmediatly, compensation, index));
        });
    // Two ways to switch a collider on: this one by a plain flag, the next by the hash that names
    // it.
    view.On<bool>(rpc::OnEnableLegacyCollider, [me](bool enable) {
        RPCS_COPY(self->_opponentController->EnableLegacyCollider(enable));
    });
    view.On<std::string>(rpc::OnEnableCollider, [me](const std::string& hash) {
        RPCS_COPY(self->_opponentController->EnableCollider(hash));
    });
    view.On<int32_t>(rpc::OnDisableCollider, [me](int32_t) {
        // In the walkable lobby the call is ignored, so the copies' colliders stay as they are
        // there.
        RPCS_COPY(if (!OnLobby()) self->_opponentController->DisableCollider());
    });
    view.On<std::string>(rpc::OnSynchronizeAnimation, [me](const std::string& hash) {
        RPCS_COPY(self->_opponentController->UpdateAnimation(hash));
    });
    view.On<std::string, int32_t, bool, std::string, int32_t>(
        rpc::OnSyncAnimation, [me](const std::string& hash, int32_t effectId, bool enableAura,
                                   const std::string& colors, int32_t helper) {
            // Goes to a reaction, unlike OnSynchronizeAnimation above, which carries just a name
            // and goes straight to the opponent controller.
            RPCS_COPY(
                Run(self->reactions.syncAnimation, hash, effectId, enableAura, colors, helper));
        });
    view.On<bool>(rpc::OnCancelTechnique,
                  [me](bool) { RPCS_COPY(Run(self->reactions.requestCancelTechnique)); });
    view.On<int32_t, int32_t, Vector2, Vector2, int32_t, int32_t, int32_t, float, std::string,
            int32_t>(rpc::OnSyncTechnique,
                     [me](int32_t techniqueId, int32_t index, Vector2 target, Vector2 move,
                          int32_t property, int32_t color, int32_t direction, float angle,
                          const std::string& colors, int32_t helper) {
                         RPCS_COPY(Run(self->reactions.requestTechnique, techniqueId, index, target,
                                       move, property, color, direction, angle, colors, helper));
                     });
    // The empty type list means that the call carries no arguments, so the handler has no
    // parameter either.
    view.On<>(rpc::OnStopTechnique, [me] { RPCS_COPY(Run(self->reactions.disableTechniques)); });
    view.On<int32_t>(rpc::OnDead,
                     [me](int32_t) { RPCS_COPY(self->_opponentController->OnDeath()); });
    view.On<bool>(rpc::EnableAura,
                  [me](bool enable) { RPCS_COPY(self->_opponentController->ActiveAura(enable)); });
    view.On<bool>(rpc::OnEnableAuraOnly, [me](bool enable) {
        RPCS_COPY(self->_opponentController->EnableAuraOnly(enable));
    });
    view.On<bool>(rpc::OnEnableFloorFX, [me](bool enable) {
        RPCS_COPY(self->_opponentController->EnableFloorEffect(enable));
    });
    view.On<bool>(rpc::EnableDashAura, [me](bool enable) {
        RPCS_COPY(self->_opponentController->ActiveDashAura(enable));
    });
#undef RPCS_COPY
}

// RPCS_OWNER is built like RPCS_COPY with the opposite role. Energy, life and inventory change
// here only on the server's word, through the parts of the fighter being played.
void RPCS::RegisterOwnerCalls(platform::NetworkView& view) {
    platform::Handle<RPCS> me(this);
    // The server's decisions about the fighter this client plays; a copy's own client applies
    // them, so here they are dropped.
#define RPCS_OWNER(...) RPCS_SELF(if (self->IsOwner()) { __VA_ARGS__; })
    // The amount is handed on as received; nothing is added to or taken from the stored one here.
    view.On<int32_t, int32_t>(rpc::OnUseInventoryItem, [me](int32_t itemId, int32_t amount) {
        RPCS_OWNER({
            StaticComponents* hub = StaticComponents::instance.Get();
            if (hub && hub->UserInventory()) hub->UserInventory()->OverrideAmount(itemId, amount);
        });
    });
    // This call and the next two each reach their own method of ControllerCharging; they all carry
    // one float, so a mix-up would not be caught by the compiler.
    view.On<float>(rpc::Energy, [me](float value) {
        RPCS_OWNER(if (ControllerCharging* charging = self->Charging())
                       charging->OverrideEnergy(value));
    });
    view.On<float>(rpc::NetworkEnergy, [me](float value) {
        RPCS_OWNER(if (ControllerCharging* charging = self->Charging())
                       charging->ExternalEnergy(value));
    });
    view.On<float>(rpc::ExternalST, [me](float value) {
        RPCS_OWNER(if (ControllerCharging* charging = self->Charging())
                       charging->ExternalSoulPoint(value));
    });
    // ExternalLife goes to ExternalIncrease and OverrideLife to the method of that name; the two
    // must not be exchanged.
    view.On<float>(rpc::ExternalLife, [me](float value) {
        RPCS_OWNER(if (ControllerHealth* health = self->Health()) health->ExternalIncrease(value));
    });
    view.On<float>(rpc::OverrideLife, [me](float value) {
        RPCS_OWNER(if (ControllerHealth* health = self->Health()) health->OverrideLife(value));
    });
    // Removes the fighter without telling the room; RequestDestroyInstance does the same and then
    // calls OnUserDestroyed, in that order.
    view.On<bool>(rpc::ResetInstance, [me](bool) { RPCS_OWNER(self->DestroyInstance()); });
    view.On<bool>(rpc::RequestDestroyInstance, [me](bool) {
        RPCS_OWNER({
            self->DestroyInstance();
            if (Room* room = Room::instance.Get()) room->OnUserDestroyed();
        });
    });
#undef RPCS_OWNER
}

#undef RPCS_SELF

// Used around property transformations and their reset, through OverrideAttribute. The server's
// own UpdateAttributes call takes the other method below. Either does nothing while the fighter
// has no attributes part.
void RPCS::ApplyAttributes(const std::string& attributeData) {
    if (_instance && _instance->Attributes())
        _instance->Attributes()->OverrideAttribute(attributeData);
}

void RPCS::UpdateAttributes(const std::string& attributeData) {
    if (_instance && _instance->Attributes())
        _instance->Attributes()->UpdateAttributes(attributeData);
}

// Reads from _instance and therefore works for an owner and a copy; the callers must still test
// for null.
ControllerHealth* RPCS::Health() const {
    return _instance ? _instance->Health() : nullptr;
}

void RPCS::Teleport(Vector2 position, double serverTime) {
    ::NetworkSync* sync = _instance ? _instance->NetworkSync() : nullptr;
    if (!sync) return;
    // The network position has two coordinates, so the depth is kept from the transform. Without a
    // NetworkSync, as after DestroyInstance, the teleport is ignored.
    sync->Teleport({position.x, position.y, transform->Position().z}, serverTime);
}

// Goes through _playerInstance, so a copy always gets null.
ControllerCharging* RPCS::Charging() const {
    return _playerInstance ? _playerInstance->ControllerCharging() : nullptr;
}

// The combat style is read anew at each hit, so it is the arena's current setting that counts.
void RPCS::OnDamage(float damage, int attackerId) {
    if (ControllerHealth* health = Health())
        health->OnMeleeDamage(damage, attackerId, LegacyCombat());
}

void RPCS::OnDefeatOpponent(int defeatIndex) {
    // The window gets the server's number unchanged, while the emblem index starts at 0. A value
    // of 3 asks the owner for window 3 and shows emblem 2 on every client; a value of 0 still asks
    // for the window but stops before the emblem.
    if (IsOwner()) Run(reactions.requestDefeatWindow, defeatIndex);
    // The server counts defeats from 1; there is no emblem before the first.
    if (defeatIndex < 1) {
        platform::Log::Warning("defeat index ", defeatIndex, " has no emblem");
        return;
    }
    if (_instance && _instance->Renderer())
        _instance->Renderer()->RequestDefeatEmblem(defeatIndex - 1);
}

void RPCS::DestroyInstance() {
    // A copy has no _playerInstance and skips this step, though in the shown handlers only an
    // owner gets here.
    if (_playerInstance && _playerInstance->ControllerDeath())
        _playerInstance->ControllerDeath()->DestroyInstance();
    if (_instance && _instance->NetworkSync()) {
        platform::GameObject::Destroy(_instance->NetworkSync());
        // Cleared at once, so that Teleport finds no sync part instead of one being destroyed, and
        // a second run of this method does not destroy it again.
        _instance->_networkSync = nullptr;
    }
}
