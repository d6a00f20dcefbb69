#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

class PlayerInstance;

enum class InteractableType : int;

// A hotspot a fighter can stand in: what kind it is and which actions it offers.
class BaseInteractableHandler : public platform::Behaviour {
public:
    // "npc", "interactableObject" or another kind.
    std::string hash;
    std::vector<InteractableType> actions;
    // The fighter must stand on the ground.
    bool requireGround = false;
    // The fighter must face left.
    bool requireReverseScale = false;
    // Whether a fighter stands in it now (its animations play meanwhile).
    bool onCollider = false;

    virtual bool CanInteract(const PlayerInstance& fighter) const;
    virtual void OnCollider() { onCollider = true; }
    virtual void OnColliderExit() { onCollider = false; }
};

// The action of a hotspot object (a door, a training post).
class BaseInteractableObject : public platform::Behaviour {
public:
    virtual void Interact(PlayerInstance* /*fighter*/) {}
};
