/*
 * Computes sizes and places for a tree of rectangles, one axis at a time (0 is horizontal, 1
 * vertical). For each axis CalculateInputs climbs from the leaves, so that groups can total what
 * their children want, and SetLayouts then descends from the root, so that each group divides a
 * size already settled above it. Groups carry their totals from the first phase to the second in
 * totals_, and LayoutUtility merges the wishes of all parts on an object. SetLayout therefore
 * relies on CalculateLayoutInput having run for the same axis with the same children.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Disabled and destroyed behaviours are passed over, so they neither report sizes nor control any.
template <class F>
void ForEachPart(const GameObject* object, F&& visit) {
    for (const auto& owned : object->Behaviours()) {
        Behaviour* b = owned.get();
        if (!b->IsAlive() || !b->Enabled()) continue;
        visit(b);
    }
}

enum class Property { Min, Preferred, Flexible };

// Settles each property on its own: the highest priority that gives a value wins, and equal
// priorities take the larger one. If no part gives a value, the result is `fallback`.
float LayoutProperty(const RectTransform* rect, int axis, Property property, float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    int best = std::numeric_limits<int>::min();
    ForEachPart(rect->gameObject, [&](Behaviour* b) {
        auto* element = dynamic_cast<ILayoutElement*>(b);
        if (!element) return;
        LayoutSizes sizes = element->GetLayoutSizes(axis);
        float v = property == Property::Min         ? sizes.min
                  : property == Property::Preferred ? sizes.preferred
                                                    : sizes.flexible;
        // Skipped before priorities are compared, so a part without an opinion cannot hide a lower
        // one. With a group preferring 80 at priority 0, a LayoutElement (priority 1) set to 120
        // gives 120, but one left at -1 gives 80.
        if (v < 0) return;
        int priority = element->LayoutPriority();
        if (priority > best) {
            best = priority;
            value = v;
        } else if (priority == best) {
            value = std::max(value, v);
        }
    });
    return value;
}

// Children come before their parent because a group's totals are read from its children's sizes.
void CalculateInputs(RectTransform* rect, int axis) {
    GameObject* object = rect->gameObject;
    for (int i = 0; i < object->transform.ChildCount(); ++i) {
        GameObject* child = object->transform.GetChild(i)->gameObject;
        if (!child->IsAlive() || !child->ActiveInHierarchy()) continue;
        if (auto* childRect = child->GetComponent<RectTransform>())
            CalculateInputs(childRect, axis);
    }
    ForEachPart(object, [&](Behaviour* b) {
        if (auto* element = dynamic_cast<ILayoutElement*>(b)) element->CalculateLayoutInput(axis);
    });
}

// The parent comes before its children, the reverse of CalculateInputs: a nested group must know
// its own size before it can share it out.
void SetLayouts(RectTransform* rect, int axis) {
    GameObject* object = rect->gameObject;
    // The first pass runs the controllers that size this object, the second those that place its
    // children. In the other order a group would spread its children over the size from before the
    // fitter ran.
    for (int pass = 0; pass < 2; ++pass) {
        ForEachPart(object, [&](Behaviour* b) {
            auto* controller = dynamic_cast<ILayoutController*>(b);
            if (controller && controller->ControlsSelf() == (pass == 0))
                controller->SetLayout(axis);
        });
    }
    for (int i = 0; i < object->transform.ChildCount(); ++i) {
        GameObject* child = object->transform.GetChild(i)->gameObject;
        if (!child->IsAlive() || !child->ActiveInHierarchy()) continue;
        if (auto* childRect = child->GetComponent<RectTransform>()) SetLayouts(childRect, axis);
    }
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis, Property::Min, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    // Preferred never falls below minimum: with a minimum of 50 and a preferred size of 30 this
    // gives 50.
    return std::max(GetMinSize(rect, axis), LayoutProperty(rect, axis, Property::Preferred, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis, Property::Flexible, 0);
}

LayoutSizes LayoutElement::GetLayoutSizes(int axis) const {
    // The default LayoutSizes are all -1, so the element withdraws its wishes and the object's
    // other parts decide.
    if (ignoreLayout) return {};
    return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                     : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
}

void LayoutElement::AddLayoutInputs(LayoutBytes& out) const {
    // Recorded along with the sizes because it silences them here and also takes the object out of
    // its parent group's Children().
    out.Add(ignoreLayout);
    for (float v :
         {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight})
        out.Add(v);
}

// ---- groups -------------------------------------------------------------------------------------

void LayoutGroup::AddLayoutInputs(LayoutBytes& out) const {
    out.Add(padding.left);
    out.Add(padding.right);
    out.Add(padding.top);
    out.Add(padding.bottom);
    out.Add(childAlignment);
}

void HorizontalOrVerticalLayoutGroup::AddLayoutInputs(LayoutBytes& out) const {
    LayoutGroup::AddLayoutInputs(out);
    out.Add(spacing);
    // vertical_ belongs in the record because it decides which axis stacks the children and which
    // one aligns them.
    for (bool flag : {childForceExpandWidth, childForceExpandHeight, childControlWidth,
                      childControlHeight, vertical_})
        out.Add(flag);
}

void GridLayoutGroup::AddLayoutInputs(LayoutBytes& out) const {
    LayoutGroup::AddLayoutInputs(out);
    out.Add(cellSize);
    out.Add(spacing);
    out.Add(constraint);
    out.Add(constraintCount);
}

void ContentSizeFitter::AddLayoutInputs(LayoutBytes& out) const {
    out.Add(horizontalFit);
    out.Add(verticalFit);
}

RectTransform* LayoutGroup::Rect() const {
    return GetComponent<RectTransform>();
}

const std::vector<RectTransform*>& LayoutGroup::Children() const {
    std::vector<RectTransform*>& out = children_;
    out.clear();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        GameObject* child = transform->GetChild(i)->gameObject;
        if (!child->IsAlive() || !child->ActiveInHierarchy()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        auto* element = child->GetComponent<LayoutElement>();
        // Only an enabled LayoutElement can take its child out of the layout.
        if (element && element->Enabled() && element->ignoreLayout) continue;
        out.push_back(rect);
    }
    return out;
}

// Reads TextAnchor as a grid of three by three, giving 0, 0.5 or 1 for start, middle and end.
// MiddleRight is 5: 5 % 3 = 2 gives 1 across, and 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    float available = Get(Rect()->Size(), axis);
    // In a width of 200 with padding 10 on both sides, content of 100 leaves 80, so centred
    // content starts at 10 + 40 = 50. A negative surplus moves the start back, so centred content
    // that is too large overflows both ends equally.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, Get(child->Size(), axis));
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // A child whose size the group does not control counts with its present size as both minimum
    // and preferred.
    if (!control) {
        min = Get(child->Size(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Gives the child at least one share of spare room. For an uncontrolled child this widens the
    // cell around it, not the child.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the stack: for a vertical group that is axis 0 (true !=
    // false), while axis 1 (true != true) is the one its children are stacked along.
    bool alongOtherAxis = vertical_ != (axis == 1);
    const auto& children = Children();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the stack the children lie side by side in the same room, so the largest
            // decides; along it their sizes add up.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop adds spacing after every child, so the last one is taken back: three children
        // of 50 with spacing 10 make 180 - 10 = 170 plus padding. An empty group keeps its bare
        // padding.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totals_[axis] = {totalMin, std::max(totalMin, totalPreferred), totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    float size = Get(Rect()->Size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = vertical_ != (axis == 1);
    const auto& children = Children();
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
            // Takes the inner room, but no less than the minimum and, unless the child is
            // flexible, no more than preferred. With size 200, inner 180 and preferred 100, a
            // rigid child gets 100 and a flexible one 180. The inner max keeps the upper bound
            // from falling below the lower, which std::clamp requires.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its cell instead.
                float offsetInCell = (required - Get(child->Size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    const LayoutSizes& total = totals_[axis];
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0) {
            // Nobody takes the spare room, so the row moves as one block. StartOffset adds the
            // padding itself, so it is removed from the total first.
            pos = StartOffset(
                axis, total.preferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        } else if (total.flexible > 0) {
            // Room per unit of flexibility: a surplus of 60 over a total of 3 gives 20, so a child
            // with flexible 2 grows by 40.
            flexibleMultiplier = surplus / total.flexible;
        }
    }
    float minMaxLerp = 0;
    // Places the size between the group's minimum (0) and preferred (1). With totals of 100 and
    // 200 a size of 150 gives 0.5, so a child of 40 to 80 gets 60. Below the minimum the children
    // stay at their minimums and run past the end. Equal totals are left out, as they would divide
    // by zero.
    if (total.min != total.preferred)
        minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Get(child->Size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = static_cast<int>(Children().size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = std::max(1, constraintCount);
        } else if (constraint == Constraint::FixedRowCount) {
            // Rounds up to whole columns: 7 children in 3 rows need 3. Taking off 0.001 keeps a
            // quotient a hair above a whole number from adding a column.
            minColumns = preferredColumns = static_cast<int>(
                std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
        } else {
            // Prefers a nearly square grid: 10 children give a root of about 3.16, so 4 columns.
            // The minimum stays at one column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        float h = padding.Horizontal();
        // Each column brings its spacing and the last one is taken back: 3 columns of 100 with
        // spacing 10 make 330 - 10 = 320 plus padding.
        totals_[0] = {h + (cellSize.x + spacing.x) * minColumns - spacing.x,
                      h + (cellSize.x + spacing.x) * preferredColumns - spacing.x, 0};
        return;
    }
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = std::max(1, constraintCount);
    } else {
        // Reads the width already set in the horizontal pass, so this needs axis 0 to be finished.
        // One spacing is added because the last cell has none after it: a width of 320 with cells
        // of 100 and spacing 10 gives 330 / 110 = 3 columns, and the 0.001 keeps such an exact fit
        // from rounding down to 2.
        float width = Rect()->Width();
        int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    // Without rows the spacing must not be taken off, so an empty grid asks for its padding alone.
    float space = minRows > 0 ? padding.Vertical() + (cellSize.y + spacing.y) * minRows - spacing.y
                              : padding.Vertical();
    totals_[1] = {space, space, 0};
}

void GridLayoutGroup::SetLayout(int axis) {
    const auto& children = Children();
    if (axis == 0) {
        // Widths now, places with the heights, as both need the column count.
        for (RectTransform* child : children) {
            // Both anchors sit at the same point, so the cell's size does not stretch with the
            // parent.
            child->anchorMin = {0, 1};
            child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
        }
        return;
    }
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    Vector2 size = Rect()->Size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        // Whole division rounded up: 7 children in 3 columns make 2 full rows and 1 more.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // Cells that do not advance would divide by zero or less; they count as fitting without
        // limit, which puts all children in one row.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, static_cast<int>(std::floor(
                                           (size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
    }
    // perRow keeps the full capacity for finding each child's cell, while columns is cut to those
    // in use. Two children with room for five are then aligned as a block of two.
    int perRow = cellCountX;
    int columns = std::clamp(cellCountX, 1, count);
    // Counts the rows really filled: 5 children with a fixed count of 4 rows get 2 columns and
    // fill 3, so the block is 3 rows high.
    int rows =
        std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(perRow))));
    if (constraint == Constraint::Flexible)
        rows = static_cast<int>(std::ceil(count / static_cast<float>(perRow)));
    Vector2 required{columns * cellSize.x + (columns - 1) * spacing.x,
                     rows * cellSize.y + (rows - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // With 3 per row, child 7 goes to column 1 (7 % 3) of row 2 (7 / 3), both counted from 0.
        int x = i % perRow;
        int y = i / perRow;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // Reads the wishes gathered by CalculateInputs, including the totals of a group on the same
    // object, which then lays out its children within the fitted size.
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                          : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->IsAlive() || !rect->gameObject->ActiveInHierarchy()) return;
    // Both phases finish for the width before the height begins, since a Flexible grid counts its
    // rows from its final width.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(rect, axis);
        SetLayouts(rect, axis);
    }
}

}  // namespace platform
