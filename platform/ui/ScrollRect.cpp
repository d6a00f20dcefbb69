/*
 * Moves a content rectangle behind a view in answer to drags, the wheel, set positions and its own
 * leftover speed. UpdateBounds brings the view and the content into the view's space;
 * CalculateOffset then says how far a proposed move has to be corrected, so the bounds must be
 * fresh before it is asked. Moves end in RaiseIfChanged, which tells listeners when bounds or
 * position differ from the last report. LateUpdate measures the speed during a drag and uses it up
 * afterwards.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

float SafeDivide(float a, float b) {
    return std::fabs(b) < 1e-12f ? 0.f : a / b;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.Get()) return view;
    return GetComponent<RectTransform>();
}

// UpdateBounds, ViewToContent and MoveContentTo dereference content without a check, so call them
// after this holds.
bool ScrollRect::Ready() const {
    return content && ViewRect();
}

Vector2 ScrollRect::ScreenToView(Vector2 screen) const {
    RectTransform* view = ViewRect();
    Vector2 scale = view->WorldScale();
    Vector2 local = screen - view->WorldPivot();
    return {SafeDivide(local.x, scale.x), SafeDivide(local.y, scale.y)};
}

// Goes from view units through world units to those of the content's parent: with view scale 2 and
// parent scale 1, a delta of 10 becomes 20.
Vector2 ScrollRect::ViewToContent(Vector2 viewDelta) const {
    Vector2 viewScale = ViewRect()->WorldScale();
    Vector2 parentScale = viewScale;
    if (RectTransform* parent = content->ParentRect()) parentScale = parent->WorldScale();
    return {SafeDivide(viewDelta.x * viewScale.x, parentScale.x),
            SafeDivide(viewDelta.y * viewScale.y, parentScale.y)};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    Rect v = view->GetRect();
    viewBounds_ = {v.Min(), v.Max()};
    Rect c = content->WorldRect();
    Vector2 lo = ScreenToView(c.Min());
    Vector2 hi = ScreenToView(c.Max());
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    Vector2 viewSize = viewBounds_.Size();
    // A content smaller than the view counts as filling it, from its pivot's side.
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 0 to 100 and content at 60 to 100 with pivot 1, excess is 60, the centre
        // moves from 80 to 50 and the bounds become 0 to 100, so no gap is seen.
        float excess = Get(viewSize, axis) - Get(size, axis);
        if (excess > 0) {
            Set(center, axis, Get(center, axis) - excess * (Get(content->pivot, axis) - 0.5f));
            Set(size, axis, Get(viewSize, axis));
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns what to add to delta so that the content still covers the view, or zero on an axis that
// is off. UpdateBounds makes the content at least as large as the view, so one axis does not have
// a gap on both sides. View 0 to 100, content 0 to 300 and delta 20 give an offset of -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta;
    Vector2 max = contentBounds_.max + delta;
    if (horizontal) {
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!Ready()) return {};
    auto* self = const_cast<ScrollRect*>(this);
    self->UpdateBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float contentSize = Get(contentBounds_.Size(), axis);
        float viewSize = Get(viewBounds_.Size(), axis);
        float viewMin = Get(viewBounds_.min, axis);
        float contentMin = Get(contentBounds_.min, axis);
        if (contentSize <= viewSize + 1e-4f) {
            Set(out, axis, viewMin > contentMin + 1e-4f ? 1.f : 0.f);
        } else {
            // 0 puts the content's lower or left edge on the view's, 1 the upper or right one.
            // View 0 to 100 and content -50 to 250 give 50 / 200 = 0.25.
            Set(out, axis, (viewMin - contentMin) / (contentSize - viewSize));
        }
    }
    return out;
}

void ScrollRect::SetNormalized(float value, int axis) {
    if (!Ready()) return;
    if (std::isnan(value)) return;
    if (movementType != MovementType::Unrestricted) value = Mathf::Clamp01(value);
    UpdateBounds();
    float hidden = Get(contentBounds_.Size(), axis) - Get(viewBounds_.Size(), axis);
    float wantedMin = Get(viewBounds_.min, axis) - value * hidden;
    Vector2 viewDelta{};
    Set(viewDelta, axis, wantedMin - Get(contentBounds_.min, axis));
    Vector2 position = content->anchoredPosition + ViewToContent(viewDelta);
    if (std::fabs(Get(position - content->anchoredPosition, axis)) > 0.01f) {
        Set(velocity_, axis, 0);
        content->anchoredPosition = position;
    }
    RaiseIfChanged();
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalized(position.x, 0);
    SetNormalized(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(value, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(value, 1);
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
    if (!horizontal) anchored.x = content->anchoredPosition.x;
    if (!vertical) anchored.y = content->anchoredPosition.y;
    content->anchoredPosition = anchored;
    RaiseIfChanged();
}

void ScrollRect::RaiseIfChanged() {
    UpdateBounds();
    if (viewBounds_ == prevViewBounds_ && contentBounds_ == prevContentBounds_ &&
        content->anchoredPosition == prevPosition_)
        return;
    // Stored before the event goes out, so a listener that calls back in without moving anything
    // finds no change and does not raise it again.
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = content->anchoredPosition;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!Ready() || !IsActiveAndEnabled()) return;
    UpdateBounds();
    pointerStart_ = ScreenToView(data.position);
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_ || !Ready() || !IsActiveAndEnabled()) return;
    UpdateBounds();
    // Counted from the start of the drag, not from the last event, so content stopped at an edge
    // follows again once the pointer comes back to where it held it.
    Vector2 position = contentStart_ + ViewToContent(ScreenToView(data.position) - pointerStart_);
    if (movementType != MovementType::Unrestricted) {
        Vector2 viewDelta =
            position -
            content->anchoredPosition;  // same units when the content's parent is the view
        position += ViewToContent(CalculateOffset(viewDelta));
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (!Ready() || !IsActiveAndEnabled()) return;
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 viewDelta = delta * scrollSensitivity;
    viewDelta += CalculateOffset(viewDelta);
    MoveContentTo(content->anchoredPosition + ViewToContent(viewDelta));
}

void ScrollRect::LateUpdate() {
    if (!Ready()) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (inertia && Get(offset, axis) == 0) {
                // Raising the rate to dt makes the slowdown independent of frame length: two
                // frames of dt / 2 slow as much as one of dt. Below a speed of 1 the glide ends.
                float v = Get(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(velocity_, axis, v);
                Set(position, axis, Get(position, axis) + v * dt);
            } else {
                Set(velocity_, axis, 0);
            }
        }
        if (movementType != MovementType::Unrestricted)
            position += ViewToContent(CalculateOffset(position - content->anchoredPosition));
        MoveContentTo(position);
    } else if (dragging_ && inertia && dt > 0) {
        // At dt 0.02 the velocity takes a fifth of the difference, so 10 units in one frame from
        // rest give 100, not 500. A pointer held still lets it sink towards zero before release.
        Vector2 moved = (content->anchoredPosition - framePosition_) / dt;
        velocity_ = velocity_ + (moved - velocity_) * Mathf::Clamp01(dt * 10);
    }
    RaiseIfChanged();
    // Taken after this frame's moves, so the next frame measures just the movement since then.
    framePosition_ = content->anchoredPosition;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace platform
