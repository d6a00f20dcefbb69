#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Animator;
}

// A hazard of the map that strikes at a fighter who touches it.
class AnimatedArenaObject : public platform::Behaviour {
public:
    static constexpr double kEffectDelay = 0.1;

    // Plays the strike; set on the template.
    platform::Handle<platform::Animator> animator;
    // The arena effect shown shortly after the strike, at the hazard plus `effectOffset`.
    EffectType effectType = EffectType::Other;
    int effectNumber = 0;
    platform::Vector2 effectOffset;

    // Only while the hazard is active: its "attack" animation and, 0.1 s later, its effect.
    void OnTrigger();
};
