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
