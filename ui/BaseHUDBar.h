#pragma once

#include "platform/engine/Behaviour.h"

// The name and health bar over a fighter; filled in with the HUD bars.
class BaseHUDBar : public platform::Behaviour {
public:
    // The health fraction the bar shows.
    float health = 1;

    void OnChangeHealth(float value) { health = value; }
};
