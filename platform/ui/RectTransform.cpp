/*
 * Works out where an interface rectangle lies from its anchors, pivot, anchored position and size
 * delta. Nothing is cached: Size, and with it GetRect, climbs through the parents when called, so
 * a change to a parent shows at once in the rectangles below it. LocalPosition gives the pivot
 * relative to the parent's pivot, and WorldPivot adds these steps up to the root, scaled on the
 * way. WorldRect joins that pivot with the scaled rectangle.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent ? parent->transform : nullptr);
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    if (!transform || !transform->Parent()) return nullptr;
    return transform->Parent()->gameObject->GetComponent<RectTransform>();
}

Vector2 RectTransform::Size() const {
    Vector2 parentSize{};
    if (RectTransform* parent = ParentRect()) parentSize = parent->Size();
    // With a parent 200 wide, anchors at 0 and 1 and a size delta of -20, the width is 200 * 1 -
    // 20 = 180. At a root the size is sizeDelta alone.
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    float parentSize = 0;
    if (RectTransform* parent = ParentRect()) parentSize = Get(parent->Size(), a);
    Set(sizeDelta, a, size - parentSize * (Get(anchorMax, a) - Get(anchorMin, a)));
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = fromEnd ? 1.f : 0.f;
    Set(anchorMin, axis, anchor);
    Set(anchorMax, axis, anchor);
    Set(sizeDelta, axis, size);
    float p = Get(pivot, axis);
    // The pivot's distance from the edge is the inset plus the part of the size on that side: for
    // Right, inset 10, size 100 and pivot 0.5 give -10 - 50 = -60.
    Set(anchoredPosition, axis, fromEnd ? -inset - size * (1 - p) : inset + size * p);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Vector2 RectTransform::LocalPosition() const {
    // The anchor reference point, measured from the parent's pivot.
    Vector2 reference{};
    if (RectTransform* parent = ParentRect()) {
        Rect r = parent->GetRect();
        Vector2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                  anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
        reference = {r.x + a.x * r.width, r.y + a.y * r.height};
    }
    return reference + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 position) {
    // The anchor reference does not depend on anchoredPosition, so moving that by the difference
    // moves the local position by the same amount.
    anchoredPosition += position - LocalPosition();
}

Vector2 RectTransform::WorldScale() const {
    Vector3 s = transform->LossyScale();
    return {s.x, s.y};
}

Vector2 RectTransform::WorldPivot() const {
    RectTransform* parent = ParentRect();
    if (!parent) return transform->Position().XY();
    Vector2 local = LocalPosition();
    Vector2 scale = parent->WorldScale();
    return parent->WorldPivot() + Vector2{local.x * scale.x, local.y * scale.y};
}

Rect RectTransform::WorldRect() const {
    Rect r = GetRect();
    Vector2 scale = WorldScale();
    Vector2 p = WorldPivot();
    return {p.x + r.x * scale.x, p.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

}  // namespace platform
