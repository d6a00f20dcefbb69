#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class BasePlayerInstance;

// The fighter's facing and position; filled in with the body parts. The facing and the visual
// root are here already because the renderer side reads them.
class ControllerTransform : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
    // The visual root: flipped with the facing, its position is the fighter's.
    platform::Transform* animationObject = nullptr;
    // +1 right, -1 left.
    int direction = 1;

    platform::Transform* AnimationObject() const { return animationObject; }
    int Direction() const { return direction; }
    platform::Vector3 Pos() const {
        return animationObject ? animationObject->Position() : transform->Position();
    }
};
