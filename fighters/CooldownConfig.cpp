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
    // The slot lets the callback configure another one, clear it or reset this timer while it
    // runs.
    finishEvent();
}
