#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/ui/LayoutRecord.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Where content sits inside a larger rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// A part's wish for its size along one axis. A negative value means "no opinion".
struct LayoutSizes {
    float min = -1;
    float preferred = -1;
    float flexible = -1;
};

// Something that reports the size it wants (texts, layout groups, layout elements).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, once per axis, before sizes are read.
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual LayoutSizes GetLayoutSizes(int axis) const = 0;
    // A higher priority wins over the others of its object for each value it gives.
    virtual int LayoutPriority() const { return 0; }
    // Everything its sizes follow from besides its rectangle, so that a layout that would read
    // the same is not done again.
    virtual void AddLayoutInputs(LayoutBytes& out) const = 0;
};

// Something that sets sizes and places: its own (a size fitter) or its children's (a group).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    // Controllers that size their own object run before those that place children.
    virtual bool ControlsSelf() const { return false; }
    virtual void SetLayout(int axis) = 0;
    // Everything it sizes and places by besides the rectangles.
    virtual void AddLayoutInputs(LayoutBytes& out) const = 0;
};

// The combined wish of every layout part of an object.
struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
};

// Overrides the sizes an object reports; -1 leaves a value to the object's other parts.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    LayoutSizes GetLayoutSizes(int axis) const override;
    int LayoutPriority() const override { return 1; }
    void AddLayoutInputs(LayoutBytes& out) const override;
};

// Lays out its active children that do not ignore layout, in sibling order.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    LayoutSizes GetLayoutSizes(int axis) const override { return totals_[axis]; }
    void AddLayoutInputs(LayoutBytes& out) const override;

protected:
    // The children laid out, in sibling order; refilled by every call (no allocation once the
    // buffer has grown).
    const std::vector<RectTransform*>& Children() const;
    RectTransform* Rect() const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;

    LayoutSizes totals_[2] = {{0, 0, 0}, {0, 0, 0}};

private:
    mutable std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void AddLayoutInputs(LayoutBytes& out) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void AddLayoutInputs(LayoutBytes& out) const override;
};

// Sizes its own object to what its parts want.
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    bool ControlsSelf() const override { return true; }
    void SetLayout(int axis) override;
    void AddLayoutInputs(LayoutBytes& out) const override;
};

class LayoutRebuilder {
public:
    // Recomputes sizes and places of the active subtree under `rect` now: the widths of the whole
    // subtree first, then the heights (which may follow the widths, as wrapped text does).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace platform
