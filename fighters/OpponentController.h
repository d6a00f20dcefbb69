#pragma once

#include "platform/engine/Behaviour.h"

// Drives another player's copy from the remote calls; its replay comes with the remote fighter.
class OpponentController : public platform::Behaviour {
public:
    // Shows or hides the copy's aura; the aura pieces come with the remote fighter.
    void ActiveAura(bool /*enable*/) {}
};
