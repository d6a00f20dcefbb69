#include "fighters/CooldownConfig.h"

#include <utility>

#include "platform/engine/Engine.h"

void CooldownConfig::Configure(std::function<void()> onFinish) {
    finishEvent = std::move(onFinish);
    initialized = true;
}

void CooldownConfig::UpdateCooldown() {
    timer -= platform::Time::DeltaTime() * frequency;
    if (timer <= 0) {
        timer = cooldown;
        Fire();
    }
}

void CooldownConfig::Reset() {
    timer = cooldown;
    Fire();
}

void CooldownConfig::Fire() {
    if (!finishEvent) return;
    // The callback may configure a new one (or reset this timer) while it runs: keep the running
    // one out of the field so it is never destroyed mid-call, and so a reset inside it cannot
    // recurse. Moving a std::function does not allocate.
    auto running = std::move(finishEvent);
    finishEvent = nullptr;
    running();
    if (!finishEvent) finishEvent = std::move(running);
}
