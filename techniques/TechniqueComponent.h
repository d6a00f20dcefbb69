#pragma once

#include "platform/engine/Behaviour.h"

class TechniqueConfiguration;

// A shot: the pooled object of one launched technique. Its art, movement and contact handler come
// with the technique pool.
class TechniqueComponent : public platform::Behaviour {
public:
    ::TechniqueConfiguration* configuration = nullptr;

    ::TechniqueConfiguration* Configuration() const { return configuration; }
};
