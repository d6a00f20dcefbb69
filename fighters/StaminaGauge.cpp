/*
 * Moves the gauge's value frame by frame while it is on the fighter's scheduler. Request and
 * InitializeRestaure set the rate and register the gauge; EasyUpdate applies the rate until a
 * bound is reached, then takes the gauge off the list. A run-out also schedules the restore, which
 * registers it again.
 */
#include "fighters/StaminaGauge.h"

#include <utility>

#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerInstance.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void StaminaGauge::Consume(float amount) {
    currentStamina -= amount;
    RefreshDisplay();
}

void StaminaGauge::Request(float frequency, std::function<void()> whenFinished) {
    whenStaminaFinished = std::move(whenFinished);
    targetFrequency = frequency;
    Register();
}

void StaminaGauge::InitializeRestaure() {
    targetFrequency = restaureFrequency;
    Register();
}

void StaminaGauge::ResetComponent() {
    currentStamina = BASE_STAMINA;
}

void StaminaGauge::EasyUpdate() {
    // Scaled by frame time: a rate of -0.5 with a frame of 0.02 s takes off 0.01, so a full gauge
    // lasts about 2 s.
    currentStamina += targetFrequency * platform::Time::DeltaTime();
    RefreshDisplay();
    if (currentStamina <= 0) {
        // The gauge is settled before the callback runs, so a request the callback makes stands.
        Unregister();
        StartWait(kRestoreDelay, [this] { InitializeRestaure(); });
        if (whenStaminaFinished) {
            // Called through a copy, with the member cleared first: clearing it after the call
            // would erase a callback set by a new request.
            platform::CallbackSlot<> finished = whenStaminaFinished;
            whenStaminaFinished = nullptr;
            finished();
        }
    } else if (currentStamina >= 1) {
        Unregister();
        currentStamina = 1;
        whenStaminaComplete();
    }
}

void StaminaGauge::Register() {
    bool& registered = RegisteredFlag();
    // Keeps the gauge from being inserted twice and so updated twice per frame.
    if (registered) return;
    ControllerUpdate* scheduler = _instance ? _instance->ControllerUpdate() : nullptr;
    if (!scheduler) {
        platform::Log::Error(gameObject ? gameObject->Name() : std::string("gauge"),
                             ": a gauge without its fighter's scheduler cannot change");
        return;
    }
    scheduler->InsertUpdate(this);
    registered = true;
}

void StaminaGauge::Unregister() {
    bool& registered = RegisteredFlag();
    if (!registered) return;
    if (ControllerUpdate* scheduler = _instance ? _instance->ControllerUpdate() : nullptr)
        scheduler->RemoveUpdate(this);
    registered = false;
}
