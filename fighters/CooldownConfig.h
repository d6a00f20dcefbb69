#pragma once

#include <functional>

#include "platform/engine/CallbackSlot.h"

// A repeating timer run by a ControllerUpdate: it counts `timer` down by the frame time ×
// `frequency`, and each time it runs out it starts again from `cooldown` and fires `finishEvent`.
// The owner authors it as one of its own fields, names itself when it adds the timer to a
// scheduler (the timer goes with it) and removes it when done.
struct CooldownConfig {
    bool initialized = false;
    float cooldown = 0.1f;
    float timer = 0.1f;
    float frequency = 0.1f;
    platform::CallbackSlot<> finishEvent;

    void Configure(std::function<void()> onFinish);
    // One frame of countdown.
    void UpdateCooldown();
    // Back to `cooldown` without firing.
    void ResetTimer() { timer = cooldown; }
    // Back to `cooldown`, then fires.
    void Reset();

    bool Initialized() const { return initialized; }
    float Cooldown() const { return cooldown; }
    float Timer() const { return timer; }
    float Frequency() const { return frequency; }

    template <class V>
    void Fields(V& v) {
        v("initialized", initialized);
        v("cooldown", cooldown);
        v("timer", timer);
        v("frequency", frequency);
    }

private:
    void Fire();
};
