#pragma once

#include "platform/engine/Behaviour.h"

// The local character slots and the selected slot; filled in with the slots.
class UserData : public platform::Behaviour {
public:
    // The id of the character slot in use; -1 while none is.
    int currentSlot = -1;
};
