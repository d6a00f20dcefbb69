#pragma once

#include "fighters/IEasyUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackSlot.h"

class PlayerInstance;

// A 0..1 gauge of the local fighter that changes at a requested rate per second while it is on the
// fighter's per-frame list, calls back when it runs out or fills up, and starts restoring by
// itself 0.5 s after it ran out. The stamina gauge and the transformation gauge differ only in
// where they show their value and in the name of their registered flag.
class StaminaGauge : public platform::Behaviour, public IEasyUpdate {
public:
    // How long after a run-out the restore starts.
    static constexpr double kRestoreDelay = 0.5;

    PlayerInstance* _instance = nullptr;
    float BASE_STAMINA = 1;
    float currentStamina = 1;
    // Units per second; negative drains.
    float targetFrequency = 0;
    // Authored on the template.
    float restaureFrequency = 0;
    platform::CallbackSlot<> whenStaminaComplete;
    // Fired once at the run-out, then cleared.
    platform::CallbackSlot<> whenStaminaFinished;

    bool HaveStamina() const { return currentStamina >= 0.1f; }
    // No lower limit and no change of rate: callers check first.
    void Consume(float amount);
    // A new request while registered only replaces the rate and the run-out callback.
    void Request(float frequency, std::function<void()> whenFinished);
    void InitializeRestaure();
    void ResetComponent();
    void EasyUpdate() override;

protected:
    virtual bool& RegisteredFlag() = 0;
    // Shows the gauge's value where this gauge is shown.
    virtual void RefreshDisplay() = 0;

    void Register();
    void Unregister();
};
