#include "match/RPCS.h"

#include <utility>

#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkView.h"

bool RPCS::ConnectedToGameServer() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->IsConnected();
}

void RPCS::SendOnlyWhileConnected(std::string_view method, platform::NetArgs args) {
    if (!ConnectedToGameServer()) return;
    if (auto* view = GetComponent<platform::NetworkView>()) view->RPC(method, std::move(args));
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

void RPCS::Send(std::string_view method, platform::NetArgs args) {
    if (auto* view = GetComponent<platform::NetworkView>()) view->RPC(method, std::move(args));
}

void RPCS::SyncTechnique(int settingsId, int launchCounter, platform::Vector2 position,
                         platform::Vector2 moveDirection, int propertyIndex, int colorIndex,
                         int direction, float angle, const std::string& colors, int helper) {
    Send("SyncTechnique", {settingsId, launchCounter, position, moveDirection, propertyIndex,
                           colorIndex, direction, angle, colors, helper});
}

void RPCS::SyncAnimation(const std::string& hash, int effectId, bool enableAura,
                         const std::string& colors, int helper) {
    SendOnlyWhileConnected("SyncAnimation", {hash, effectId, enableAura, colors, helper});
}

void RPCS::SyncRotation(platform::Vector2 pivotPosition, float angle, int direction) {
    Send("SyncRotation", {pivotPosition, angle, direction});
}

void RPCS::ResetRotation() {
    Send("ResetRotation", {true});
}

void RPCS::FinishTechniqueImmediatly(bool useCompensation, int launchCounter) {
    Send("FinishTechniqueImmediatly", {useCompensation, launchCounter});
}

void RPCS::CancelTechnique() {
    Send("CancelTechnique", {true});
}

void RPCS::ForceDisposeHelper() {
    Send("ForceDisposeHelper", {true});
}

void RPCS::OverrireTechniqueDirection(int shotNetworkId, int direction) {
    Send("OverrireTechniqueDirection", {shotNetworkId, direction});
}
