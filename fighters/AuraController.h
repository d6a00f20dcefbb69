#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

// Shows or hides a fighter's aura object.
class AuraController : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> AuraObject;

    void SetAuraActive(bool active);
    void ConfigureAura() {}
};
