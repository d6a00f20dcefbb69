#pragma once

#include "fighters/StaminaGauge.h"

// The transformation gauge that a character's own transformation drains while it lasts; shown on
// the match HUD's soul bar, ten times its value.
class ControllerST : public StaminaGauge {
public:
    // On the fighter's per-frame list.
    bool registred = false;

    void Configure(float amount);

protected:
    bool& RegisteredFlag() override { return registred; }
    void RefreshDisplay() override;
};
