#pragma once

#include "platform/engine/Behaviour.h"

class BasePlayerInstance;

// Holds the fighter's root; nothing reads it.
class ControllerObjects : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
};
