#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

// The local fighter's bars on the match HUD, reached through `instance` while the HUD exists. Its
// other bars join with the match HUD.
class GameplayHUD : public platform::Behaviour {
public:
    // What the bars show: health, energy and stamina 0 to 1, soul points 0 to 10 (the bar fills
    // value / 10).
    float health = 1;
    float energy = 0;
    float stamina = 0;
    float soul = 0;

    void OnChangeHealth(float value) { health = value; }
    void OnChangeEnergy(float value) { energy = value; }
    void OnChangeStamina(float value) { stamina = value; }
    void OnChangeSoul(float value) { soul = value; }

    // Set when the HUD object is created.
    static platform::EngineHandle<GameplayHUD> instance;

protected:
    void Awake() override;
};
