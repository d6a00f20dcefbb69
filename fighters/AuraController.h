#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class SpriteRenderer;
}  // namespace platform

// Shows or hides a fighter's aura object.
class AuraController : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> AuraObject;
    // The aura's sprite, tinted by the transformation that shows it.
    platform::Handle<platform::SpriteRenderer> auraRenderer;

    void SetAuraActive(bool active);
    void ConfigureAura() {}
};
