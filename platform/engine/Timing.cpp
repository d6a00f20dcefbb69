/*
 * Starts and cancels timed callbacks in the running engine's waits, filing each under the engine's
 * current timing group, so CancelAll leaves other groups alone.
 */
#include "platform/engine/Waits.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

WaitHandle Timing::Start(double seconds, std::function<void()> callback) {
    Engine& engine = Engine::Require();
    // The due time is absolute; a negative delay counts as zero.
    return engine.Waits().Start(engine.Time() + std::max(0.0, seconds), engine.FrameCount(),
                                nullptr, engine.TimingGroup(), std::move(callback));
}

bool Timing::Cancel(WaitHandle handle) {
    return Engine::Require().Waits().Cancel(handle);
}
void Timing::CancelAll() {
    Engine& engine = Engine::Require();
    engine.Waits().CancelGroup(engine.TimingGroup());
}
bool Timing::IsPending(WaitHandle handle) {
    return Engine::Require().Waits().IsPending(handle);
}

}  // namespace platform
