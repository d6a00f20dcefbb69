#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"

namespace platform {

class RectTransform;

// A view on a content rectangle larger than itself (the content is a child of the view). The
// normalised position is 0 at the left and bottom end and 1 at the right and top end. Setting it,
// dragging or scrolling raises onValueChanged with the new normalised position at once; a
// content moved past an end by any other means (its anchored position set directly, or the
// content shrinking) is brought back in the late callback of the frame, which raises it too.
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Elastic views behave as clamped ones here.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> content;
    // None: the scroll view's own rectangle.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Event<Vector2> onValueChanged;

    ScrollRect() : Behaviour(kLateUpdate) {}

    RectTransform* ViewRect() const;
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    // Ends the glide that follows a drag.
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min{};
        Vector2 max{};
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    bool Ready() const;
    void UpdateBounds();
    // How far the content must move (in view units) so that, moved by `delta`, it covers the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 ViewToContent(Vector2 viewDelta) const;
    Vector2 ScreenToView(Vector2 screen) const;
    void SetNormalized(float value, int axis);
    // Moves the content (in its parent's units) and raises the event when it moved.
    void MoveContentTo(Vector2 anchored);
    void RaiseIfChanged();

    Bounds viewBounds_;
    Bounds contentBounds_;
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
    Vector2 prevPosition_{};
    Vector2 framePosition_{};  // the content's place at the end of the last frame
    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
};

}  // namespace platform
