#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Transform;
}

// One pooled rotation point: an empty object that a fighter's drawn figure turns about while it
// aims a technique. It lives on the pivot's own object, so that a pivot destroyed with the
// fighter that held it reads as none.
class CustomPivot : public platform::Behaviour {
public:
    bool enabled = false;

    bool Enabled() const { return enabled; }
    platform::Transform* Pivot() const { return transform; }
};

// The arena's pool of rotation points. A request takes the first idle pivot or makes a new empty
// object ("Pivot: " and a count from 1); only DisablePivot frees one, and the pool never shrinks.
class PivotPooling : public platform::Behaviour {
public:
    static constexpr const char* kNamePrefix = "Pivot: ";

    std::vector<platform::Handle<CustomPivot>> poolData;
    // The pivot handed out last.
    platform::Handle<CustomPivot> reference;
    int createIndex = 1;

    // A pivot parented under `target`, at `atPosition` in the target's space.
    CustomPivot* RequestPivot(platform::Vector2 atPosition, platform::Transform* target);
    // Idle again and detached from its parent; none is skipped.
    void DisablePivot(CustomPivot* data);
};
