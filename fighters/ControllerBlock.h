#pragma once

#include "platform/engine/Behaviour.h"

class PlayerInstance;

// Block and guard break. Today it holds the guard's animation on landing; guarding itself joins
// with blocking.
class ControllerBlock : public platform::Behaviour {
public:
    PlayerInstance* _instance = nullptr;

    // A fighter that lands while guarding shows the guard again.
    void SetGroundedAnimation();
};
