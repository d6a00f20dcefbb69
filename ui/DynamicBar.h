#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
}

// A health bar with a delayed damage bar: a hit moves the health fill at once, and after a short
// wait the damage fill sinks to it, so the player sees what the hit took.
class DynamicBar : public platform::Behaviour {
public:
    static constexpr float MAX_VALUE = 1;

    // The value shown, a fraction of full.
    float currentValue = 1;
    // The health image's colour at full and at empty, with useColorFade.
    platform::Color initialColor = platform::Color::White();
    platform::Color targetColor = platform::Color::White();
    // Seconds after a hit before the damage fill starts to sink.
    float damageEffectStartTime = 0.5f;
    // Fill per second, before the division by factor.
    float damageEffectSpeed = 0.5f;
    platform::Handle<platform::Image> healthBar_image;
    platform::Handle<platform::Image> damageBar_image;
    bool useColorFade = false;
    // Both fills grow from the other end.
    bool reverseDirection = false;
    // Fills are value / factor.
    float factor = 1;

    DynamicBar() : Behaviour(kUpdate) {}

    void Initialize();
    // Sets both fills at once; values above full show full.
    void Increase(float amount);
    // The health fill at once, the damage fill after the wait; restarts a pending wait.
    void Decrease(float amount);
    // Full, nothing pending, nothing sinking.
    void ResetComponent();
    // Switches the per-frame sinking on or off.
    void OnStartComponent(bool on);

    float CurrentValue() const { return currentValue; }
    bool IsRunning() const { return isRunning_; }
    void IsRunning(bool value) { isRunning_ = value; }

protected:
    void Update() override;

private:
    void ApplyColour();
    void CancelPendingStart();

    bool isRunning_ = false;
    bool sinking_ = false;
    platform::WaitHandle pendingStart_;
};
