#pragma once

#include "platform/engine/Behaviour.h"

// A pickup of the arena.
class Gadget : public platform::Behaviour {
public:
    static constexpr int kPickupSound = 10;

    // Picks it up: the pickup sound, and the pickup leaves the arena.
    void GetGadget();
};
