#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class OpponentAttributes;
class OpponentInstance;

// Drives another player's copy from the remote calls; its replay comes with the remote fighter.
// The hit detection of the local fighter reads who the copy is and which move it replays.
class OpponentController : public platform::Behaviour {
public:
    ::OpponentInstance* _instance = nullptr;
    ::OpponentAttributes* _attributes = nullptr;
    // The animation name last replayed; a melee step's name is its animation's.
    std::string Animation;

    ::OpponentAttributes* Attributes() const { return _attributes; }
    // The copy's network id, or 0 without a root.
    int NetworkId() const;

    // Shows or hides the copy's aura; the aura pieces come with the remote fighter.
    void ActiveAura(bool /*enable*/) {}
};
