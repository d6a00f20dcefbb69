#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

// A map object that techniques act on: a destructible object ("DestroyObject") takes damage and a
// training hotspot (tag set "InteractableCollider") reacts where a shot touched it. What each
// does is the map objects' own; these defaults do nothing.
class InteractableCollider : public platform::Behaviour {
public:
    virtual void OnDamage(int /*amount*/) {}
    virtual void OnCollider(platform::Vector2 /*hitPosition*/) {}
};
