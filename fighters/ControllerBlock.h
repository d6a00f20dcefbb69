#pragma once

#include "platform/engine/Behaviour.h"

// Block and guard break: the guard counter, which the hit detection drives; the start and end of
// guarding come with blocking.
class ControllerBlock : public platform::Behaviour {
public:
    // Melee hits one guard absorbs; the next one breaks it.
    int defenseMax = 6;
    // Melee hits absorbed since the last guard break; ending a guard keeps it.
    int defenseCount = 0;

    bool CanDefense() const { return defenseCount < defenseMax; }
};
