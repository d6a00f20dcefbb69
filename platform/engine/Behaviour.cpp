/*
 * Passes a behaviour's enable switches and timed waits on to the engine it runs in. Both kinds of
 * wait meet in StartBoundWait, which ties them to this behaviour so that they can be cancelled
 * together.
 */
#include "platform/engine/Behaviour.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace platform {

// ---- Behaviour ---------------------------------------------------------------------------------

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (!gameObject) {
        // Without an object there is nothing to call back yet; the flag is read when the engine
        // activates the part.
        enabled_ = enabled;
        return;
    }
    Engine::Require().SetBehaviourEnabled(this, enabled);
}

bool Behaviour::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject && gameObject->ActiveInHierarchy();
}

WaitHandle Behaviour::StartWait(double seconds, std::function<void()> callback) {
    return StartBoundWait(std::max(0.0, seconds), false, std::move(callback));
}

WaitHandle Behaviour::StartWaitEndOfFrame(std::function<void()> callback) {
    return StartBoundWait(0, true, std::move(callback));
}

WaitHandle Behaviour::StartBoundWait(double seconds, bool endOfFrame,
                                     std::function<void()> callback) {
    Engine& engine = Engine::Require();
    if (!IsAlive() || !gameObject->ActiveInHierarchy()) {
        Log::Warning("timed wait not started: object '", gameObject ? gameObject->Name() : "",
                     "' is inactive or destroyed");
        // The default handle has id 0, so Valid() is false.
        return {};
    }
    // The queue takes an absolute due time: at time 10, a wait of 2.5 seconds is due at 12.5.
    return engine.Waits().Start(engine.Time() + seconds, engine.FrameCount(), this, nullptr,
                                std::move(callback), endOfFrame);
}

void Behaviour::StopWait(WaitHandle handle) {
    // Uses Current() rather than Require(), so stopping a wait without an engine does nothing
    // instead of aborting.
    if (Engine* engine = Engine::Current()) engine->Waits().Cancel(handle);
}

void Behaviour::StopAllWaits() {
    if (Engine* engine = Engine::Current()) engine->Waits().CancelOwner(this);
}

}  // namespace platform
