#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's layered outfit; filled in with the fighter outfit assembly.
class CharacterOutfit : public platform::Behaviour {
public:
    // Rebuilds the reversible pieces for the fighter's new facing; the outfit assembly
    // overrides it.
    virtual void Reverse() {}
};
