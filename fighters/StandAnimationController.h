#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/render/Animator.h"

// The stand companion's animation: one trigger fired on each of its sprite pieces. The stand's
// pieces register here as the stand is built.
class StandAnimationController : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::Animator>> animators;
    std::string lastAnimation;

    // Fires `name` ("CO", "R", "I", "I1") on every piece, in registration order.
    void SetAnimation(const std::string& name);
};
