#pragma once

#include "platform/engine/Behaviour.h"

class PlayerInstance;

// Energy and soul charging. Today it holds the energy add that flight, dash, teleport and
// techniques spend through; charging itself joins with the charging.
class ControllerCharging : public platform::Behaviour {
public:
    static constexpr float kMaxEnergy = 10;

    PlayerInstance* _instance = nullptr;
    // The energy shown, 0 to 1.
    float _mp = 0;

    // Adds `value` to the energy, which stays at or below 10 but has no lower limit.
    void IncreaseEnergy(float value);

private:
    void UpdateChargeRenderer();
};
