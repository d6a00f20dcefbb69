/*
 * Gives static access to one mission event hub stored in the running engine. Each static call
 * looks the hub up through Current and does nothing when no engine is running, so callers need no
 * check of their own.
 */
#include "world/DelegateHandler.h"

#include "platform/engine/Engine.h"

namespace {

// Wraps the hub as an engine system, which ties its lifetime to the engine. GetOrAddSystem creates
// it on first use, and later calls reach the same hub with its subscribers.
struct MissionEvents : platform::System {
    DelegateHandler hub;
};

}  // namespace

DelegateHandler* DelegateHandler::Current() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? &engine->GetOrAddSystem<MissionEvents>()->hub : nullptr;
}

void DelegateHandler::ExecuteMovementDelagate(Movement movement) {
    if (DelegateHandler* hub = Current()) hub->onMovementDelegate.Invoke(movement);
}

void DelegateHandler::ExecuteOnDash(int value) {
    if (DelegateHandler* hub = Current()) hub->onDashDelegate.Invoke(value);
}

void DelegateHandler::ExecuteTeleport(int value) {
    if (DelegateHandler* hub = Current()) hub->onTeleportDelegate.Invoke(value);
}

void DelegateHandler::Clear() {
    if (DelegateHandler* hub = Current()) {
        hub->onMovementDelegate.Clear();
        hub->onDashDelegate.Clear();
        hub->onTeleportDelegate.Clear();
    }
}
