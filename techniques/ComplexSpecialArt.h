#pragma once

#include <optional>

#include "platform/engine/Math.h"
#include "techniques/BaseSpecialArt.h"

// The art of a trail technique (a beam). Its drawing comes with the shot art; what the victim
// sets is where the trail is cut.
class ComplexSpecialArt : public BaseSpecialArt {
public:
    // Where a guard cut the trail, if one did.
    std::optional<platform::Vector2> overridePosition;

    void OverridePosition(platform::Vector2 position) { overridePosition = position; }
};
