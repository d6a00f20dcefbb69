#pragma once

#include "platform/engine/Behaviour.h"

// A mob of the world as the fighters meet it. The server owns its life: a hit only reports the
// damage through the mob's own network object.
class MobController : public platform::Behaviour {
public:
    bool dead = false;

    // Nothing once the mob is dead; otherwise sends "OnDamage"(amount) for the server to decide.
    void DoDamage(float amount);
};
