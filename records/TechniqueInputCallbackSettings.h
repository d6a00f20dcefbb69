#pragma once

#include <vector>
#include "records/TechniqueEnums.h"

// The authored form of a technique's input callback: which inputs fire it, and its kind.
struct TechniqueInputCallbackSettings {
    std::vector<::InputType> InputType;
    InputTechniqueCallback Type = InputTechniqueCallback::None;

    template <class V>
    void Fields(V& v) {
        v("InputType", InputType);
        v("Type", Type);
    }
};
