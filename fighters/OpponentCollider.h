#pragma once

#include "platform/engine/Behaviour.h"

class OpponentController;

// On the object of a copy's melee hit box (tagged "OpponentCollider"): the victim finds the
// attacker through it.
class OpponentCollider : public platform::Behaviour {
public:
    ::OpponentController* _controller = nullptr;

    ::OpponentController* Controller() const { return _controller; }
};
