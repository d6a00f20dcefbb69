#include "match/RPCS.h"

#include <utility>

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerHealth.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/NetworkSync.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkView.h"

namespace {

// Mob and map damage has no player behind it.
constexpr int kMobAttacker = -5;

bool LegacyCombat() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena && arena->GameStyle.legacyCombat;
}

}  // namespace

bool RPCS::ConnectedToGameServer() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->IsConnected();
}

void RPCS::Send(std::string_view method, platform::NetArgs args) {
    if (auto* view = GetComponent<platform::NetworkView>()) view->RPC(method, std::move(args));
}

void RPCS::SendOnlyWhileConnected(std::string_view method, platform::NetArgs args) {
    if (!ConnectedToGameServer()) return;
    Send(method, std::move(args));
}

void RPCS::SynchronizeAnimation(const std::string& name) {
    SendOnlyWhileConnected("SynchronizeAnimation", {name});
}

void RPCS::OnFlip(int direction) {
    SendOnlyWhileConnected("Flip", {direction});
}

void RPCS::FlipRenderer(int direction) {
    SendOnlyWhileConnected("FlipRenderer", {direction});
}

void RPCS::DisableCollider() {
    SendOnlyWhileConnected("DisableCollider", {0});
}

void RPCS::SyncHealth(float value) {
    Send("SyncHealth", {value});
}

void RPCS::PlayerDeath() {
    Send("OnDead", {0});
}

void RPCS::Awake() {
    if (auto* view = GetComponent<platform::NetworkView>()) RegisterHealthCalls(*view);
}

void RPCS::RegisterHealthCalls(platform::NetworkView& view) {
    platform::Handle<RPCS> self(this);
    auto health = [self]() -> ControllerHealth* {
        return self && self->_instance ? self->_instance->Health() : nullptr;
    };
    view.On<float, int>("OnDamage", [health](float damage, int attackerId) {
        if (auto* h = health()) h->OnMeleeDamage(damage, attackerId, LegacyCombat());
    });
    view.On<float>("OnMobDamage", [health](float damage) {
        if (auto* h = health()) h->OnMeleeDamage(damage, kMobAttacker, LegacyCombat());
    });
    view.On<float>("ExternalLife", [health](float amount) {
        if (auto* h = health()) h->ExternalIncrease(amount);
    });
    view.On<float>("OverrideLife", [health](float amount) {
        if (auto* h = health()) h->OverrideLife(amount);
    });
    view.On<float>("OnSyncHealth", [health](float value) {
        if (auto* h = health()) h->UpdateOpponentHealth(value);
    });
    view.On<bool>("ResetInstance", [self](bool) {
        if (self) self->FreezeInstance();
    });
    view.On<bool>("RequestDestroyInstance", [self](bool) {
        if (!self) return;
        self->FreezeInstance();
        if (Room* room = Room::instance.Get()) room->OnUserDestroyed();
    });
}

void RPCS::FreezeInstance() {
    if (_playerInstance && _playerInstance->ControllerDeath())
        _playerInstance->ControllerDeath()->DestroyInstance();
    if (_instance && _instance->NetworkSync()) {
        platform::GameObject::Destroy(_instance->NetworkSync());
        _instance->_networkSync = nullptr;
    }
}
