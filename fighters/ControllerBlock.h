#pragma once

#include "platform/engine/Behaviour.h"

class PlayerInstance;

// Block and guard break: the guard counter, which the hit detection drives, and the guard's
// animation on landing; the start and end of guarding come with blocking.
class ControllerBlock : public platform::Behaviour {
public:
    PlayerInstance* _instance = nullptr;
    // Melee hits one guard absorbs; the next one breaks it.
    int defenseMax = 6;
    // Melee hits absorbed since the last guard break; ending a guard keeps it.
    int defenseCount = 0;

    bool CanDefense() const { return defenseCount < defenseMax; }
    // A fighter that lands while guarding shows the guard again.
    void SetGroundedAnimation();
};
