#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

class RectTransform;

// Anything drawn on a canvas. Graphics are drawn in sibling order, so a later sibling is on top
// and is the one a pointer reaches.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    // Pointer events reach this graphic's object.
    bool raycastTarget = true;

    RectTransform* Rect() const;
    // The colour's alpha; values above 1 draw as 1.
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0 fills from the start (left, bottom), 1 from the other end.
    int fillOrigin = 0;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; a value that is not a number counts as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace platform
