/*
 * Turns a content alignment into a pivot point through a stateless lookup.
 */
#pragma once

#include "platform/engine/Math.h"
#include "ui/UiEnums.h"

// The pivot of each content alignment.
struct UITools {
    // Pivots are fractions of a rectangle's size measured from its lower left corner, with y
    // growing upwards. On a 200 by 100 rectangle, MiddleRight (1, 0.5) is the point (200, 50).
    static constexpr platform::Vector2 UpperRight{1, 1};
    static constexpr platform::Vector2 UpperLeft{0, 1};
    static constexpr platform::Vector2 UpperCenter{0.5f, 1};
    static constexpr platform::Vector2 MiddleRight{1, 0.5f};
    static constexpr platform::Vector2 MiddleLeft{0, 0.5f};
    static constexpr platform::Vector2 MiddleCenter{0.5f, 0.5f};
    static constexpr platform::Vector2 BottomRight{1, 0};
    static constexpr platform::Vector2 BottomLeft{0, 0};
    static constexpr platform::Vector2 BottomCenter{0.5f, 0};

    // (0, 0) for a value outside the enumeration.
    static platform::Vector2 GetPosition(UIAligment alignment) {
        // Cases go by name, so the order of the constants above does not matter. A new enumerator
        // needs its own case, or it ends at the (0, 0) below, the same pivot as BottomLeft.
        switch (alignment) {
            case UIAligment::UpperRight:
                return UpperRight;
            case UIAligment::UpperLeft:
                return UpperLeft;
            case UIAligment::UpperCenter:
                return UpperCenter;
            case UIAligment::MiddleRight:
                return MiddleRight;
            case UIAligment::MiddleLeft:
                return MiddleLeft;
            case UIAligment::MiddleCenter:
                return MiddleCenter;
            case UIAligment::BottomRight:
                return BottomRight;
            case UIAligment::BottomLeft:
                return BottomLeft;
            case UIAligment::BottomCenter:
                return BottomCenter;
        }
        return {0, 0};
    }
};
