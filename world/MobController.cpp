/*
 * Forwards a living mob's damage as a remote call; without a NetworkView the hit is dropped.
 */
#include "world/MobController.h"

#include "platform/engine/GameObject.h"
#include "platform/net/NetworkView.h"
#include "protocol/RemoteCalls.h"

void MobController::DoDamage(float amount) {
    if (dead) return;
    if (auto* view = GetComponent<platform::NetworkView>()) view->RPC(rpc::OnDamage, {amount});
}
