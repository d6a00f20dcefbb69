#pragma once

#include "platform/engine/Behaviour.h"

struct TransformationProperty;

// The fighter's transformations: the level it stands at and that level's look, which its outfit
// and techniques read. The transformation sequences come with the transformations.
class ControllerTransformation : public platform::Behaviour {
public:
    // The current level (0: the base form).
    int currentTransformation = 0;
    // The look of the current level, or none.
    const ::TransformationProperty* transformationProperty = nullptr;
    // A direct transformation is in force.
    bool OnOverrideTransformation = false;

    int Transformation() const { return currentTransformation; }
    const ::TransformationProperty* TransformationProperty() const {
        return transformationProperty;
    }
};
