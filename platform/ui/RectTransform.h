#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

class GameObject;

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The placement of an interface object inside its parent's rectangle. The anchors are fractions
// of the parent's rectangle; the anchored position places the pivot relative to the anchors; the
// size delta is what the size adds to the distance between the anchors. An interface object's
// placement lives here; its Transform keeps only the scale.
class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // A new object with a rectangle under `parent` (none: a root).
    static RectTransform* Create(std::string name, RectTransform* parent = nullptr);

    // The rectangle of the parent object, or none at a root.
    RectTransform* ParentRect() const;
    // The rectangle in its own space: the pivot is the origin.
    Rect GetRect() const;
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }

    // Changes the size along one axis and keeps the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins one side to an edge of the parent at `inset` from it with the given size.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent rectangle.
    void Stretch();

    // The pivot relative to the parent's pivot.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 position);

    // Placement in world space, which for interface objects is screen pixels (y upwards).
    Vector2 WorldPivot() const;
    Vector2 WorldScale() const;
    Rect WorldRect() const;
};

}  // namespace platform
