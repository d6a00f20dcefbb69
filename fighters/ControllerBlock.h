#pragma once

#include "platform/engine/Behaviour.h"

class PlayerInstance;

// Guarding on the ground. While the fighter guards (`OnBlock`), the hit detection absorbs melee
// hits and counts them here; the guard holds for `defenseMax` hits and the next one breaks it.
// This part owns the counter and the start and end of guarding.
class ControllerBlock : public platform::Behaviour {
public:
    PlayerInstance* _instance = nullptr;
    // Melee hits one guard absorbs; the next one breaks it.
    int defenseMax = 6;
    // Melee hits absorbed since the last guard break; ending a guard keeps it.
    int defenseCount = 0;
    float baseStaminaAmount = 0.05f;
    float staminaUpgradeFactor = 0.001f;
    // Nothing sets it, so every absorbed hit counts.
    bool staminaInitialized = false;

    bool CanDefense() const { return defenseCount < defenseMax; }

    // Guards when on the ground ("B2", synchronised); in the air refuses and changes nothing.
    bool OnBlock();
    // A fighter that lands while guarding shows the guard again.
    void SetGroundedAnimation();
    // Ends the guard and resumes walking from held input; without input the idle animation on
    // the ground, or the jump animation of the jumps used in the air.
    void OnStopBlock();
    // Ends the guard, nothing else.
    void StopImmediatly();
    void OnBlockMelee();
    void ResetMeleeCount();
};
