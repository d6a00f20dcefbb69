#include "world/DelegateHandler.h"

#include "platform/engine/Engine.h"

namespace {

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

void DelegateHandler::Clear() {
    if (DelegateHandler* hub = Current()) hub->onMovementDelegate.Clear();
}
