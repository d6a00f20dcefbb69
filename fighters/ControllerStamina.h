#pragma once

#include "fighters/StaminaGauge.h"

// The stamina gauge that air dashes, teleports, wall hangs, pipe hotspots and gadget
// transformations spend; shown on the match HUD's stamina bar.
class ControllerStamina : public StaminaGauge {
public:
    // On the fighter's per-frame list.
    bool initialized = false;

    bool Initialized() const { return initialized; }
    using StaminaGauge::HaveStamina;
    bool HaveStamina(float amount) const { return amount <= currentStamina; }
    // Leaves the per-frame list; a restore already waiting still starts.
    void StopRestaure();

protected:
    bool& RegisteredFlag() override { return initialized; }
    void RefreshDisplay() override;
};
