#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/render/Animator.h"

namespace platform {
class GameObject;
}

// The stand companion's animation: one trigger fired on each of its sprite pieces. The stand's
// pieces register here as the stand is built.
class StandAnimationController : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::Animator>> animators;
    // The one-sprite pieces the stand is drawn with, from the shared pool.
    std::vector<platform::Handle<platform::GameObject>> AnimationComponents;
    std::string lastAnimation;

    // Fires `name` ("CO", "R", "I", "I1") on every piece, in registration order.
    void SetAnimation(const std::string& name);
    void Register(platform::Animator* animator);
    void Deregister(platform::Animator* animator);
};
