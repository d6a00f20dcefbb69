/*
 * Converts pointer positions into a stick reading and places the handle to match. A press runs the
 * drag code, which measures the pointer from the background's pivot, scales the offset to
 * background radii, applies the dead zone and the unit limit, and then moves the handle. The
 * result stays in `input` until the next drag or the release, and snapping is applied only when an
 * axis is read. The floating variant first moves its background under the pointer and shows it
 * only during the press.
 */
#include "fighters/Joystick.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using platform::PointerEventData;
using platform::RectTransform;
using platform::Vector2;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kUp{0, 1};

// Zero counts as negative here, which is why SnapFloat returns a zero value before calling it.
float Sign(float value) {
    return value > 0 ? 1.f : -1.f;
}

Vector2 Scale(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y;
}

void Joystick::HandleRange(float value) {
    handleRange = std::fabs(value);
}

void Joystick::DeadZone(float value) {
    deadZone = std::fabs(value);
}

void Joystick::SetUp() {
    // Passing the authored fields through their own setters strips a negative sign, which would
    // otherwise mirror the handle.
    HandleRange(handleRange);
    DeadZone(deadZone);
    baseRect = GetComponent<RectTransform>();
    canvas = platform::Canvas::Of(gameObject);
    if (!canvas) platform::Log::Error("The Joystick is not placed inside a canvas");
    ResetHandle();
}

void Joystick::ResetHandle() {
    if (RectTransform* back = background.Get()) back->pivot = kCentre;
    if (RectTransform* knob = handle.Get()) {
        knob->SetAnchors(kCentre, kCentre);
        knob->pivot = kCentre;
        knob->anchoredPosition = {};
    }
}

void Joystick::Configure(const platform::Sprite& handleIcon) {
    if (platform::Image* image = handleImage.Get()) image->sprite = handleIcon;
}

float Joystick::ScaleFactor() const {
    const platform::Canvas* c = canvas.Get();
    const float scale = c ? c->ScaleFactor() : 1;
    // A missing canvas or a scale of zero or less becomes 1, because OnDrag divides by the result.
    return scale > 0 ? scale : 1;
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    OnDrag(data);
}

void Joystick::OnDrag(const PointerEventData& data) {
    RectTransform* back = background.Get();
    if (!back) return;
    // The match HUD's canvas is drawn straight onto the screen.
    cam = nullptr;
    const Vector2 position = back->WorldPivot();
    const Vector2 radius = back->sizeDelta / 2;
    const float scale = ScaleFactor();
    // An empty background has no radius to divide by, so the previous input is kept.
    if (radius.x <= 0 || radius.y <= 0) return;
    const Vector2 offset = data.position - position;
    // The offset is in screen pixels and the radius in canvas units; the scale brings them
    // together. With a radius of 60 and a scale of 1.5, an offset of 90 pixels reads as 1.
    input = {offset.x / (radius.x * scale), offset.y / (radius.y * scale)};
    // The unused axis is zeroed before the magnitude is taken, so it counts neither towards the
    // dead zone nor in the normalising.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    HandleInput(input.Magnitude(), input.Normalized(), radius, cam);
    // Placed after HandleInput, which may have rewritten `input`: the handle then stops at the rim
    // and rests in the centre within the dead zone.
    if (RectTransform* knob = handle.Get())
        knob->anchoredPosition = Scale(input, radius) * handleRange;
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2 /*radius*/,
                           platform::Camera* /*camera*/) {
    // With a dead zone of 0.2, a magnitude of 0.2 reads as none, 0.5 stays 0.5 and 1.4 is cut to
    // 1. Values are not rescaled, so the reading jumps from 0 to just above 0.2.
    if (magnitude > deadZone) {
        if (magnitude > 1) input = normalised;
    } else {
        input = {};
    }
}

void Joystick::OnPointerUp(const PointerEventData& /*data*/) {
    input = {};
    if (RectTransform* knob = handle.Get()) knob->anchoredPosition = {};
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPoint) const {
    const RectTransform* base = baseRect.Get();
    const RectTransform* back = background.Get();
    if (!base || !back) return {};
    const Vector2 scale = base->WorldScale();
    if (scale.x == 0 || scale.y == 0) return {};
    const Vector2 offset = screenPoint - base->WorldPivot();
    const Vector2 local{offset.x / scale.x, offset.y / scale.y};
    const Vector2 size = base->Size();
    // `local` is measured from the base's pivot, and this re-measures it from the background's
    // anchor. For a width of 400, a pivot of 0.5 and an anchor of 0, a local x of -100 becomes
    // 100.
    return local - Scale(back->anchorMax, size) + Scale(base->pivot, size);
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return value;
    if (axisOptions != AxisOptions::Both) return Sign(value);
    // The angle is taken from straight up and is the same on both sides. Within 22.5 degrees of
    // the vertical the horizontal axis reads 0, and within 22.5 degrees of the horizontal the
    // vertical one does. In between both snap, so a stick at 45 degrees up and right reads 1 and
    // 1.
    const float angle = Vector2::Angle(input, kUp);
    if (snapAxis == AxisOptions::Horizontal)
        return angle < 22.5f || angle > 157.5f ? 0.f : Sign(value);
    if (snapAxis == AxisOptions::Vertical)
        return angle > 67.5f && angle < 112.5f ? 0.f : Sign(value);
    return value;
}

void FloatingJoystick::SetUp() {
    Joystick::SetUp();
    if (RectTransform* back = background.Get()) back->gameObject->SetActive(false);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& data) {
    Pressed = true;
    if (RectTransform* back = background.Get()) {
        // The background has to move before the base handles the press, since the base measures
        // the pointer from the background's pivot.
        back->anchoredPosition = ScreenPointToAnchoredPosition(data.position);
        back->gameObject->SetActive(true);
    }
    Joystick::OnPointerDown(data);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& data) {
    Pressed = false;
    if (RectTransform* back = background.Get()) back->gameObject->SetActive(false);
    Joystick::OnPointerUp(data);
}

void FloatingJoystick::ResetComponent() {
    Pressed = false;
    if (RectTransform* back = background.Get()) back->gameObject->SetActive(false);
}

bool FloatingJoystick::OnRightPosition(Vector2 point) const {
    const int halfWidth = platform::Screen::Width() / 2;
    const int halfHeight = platform::Screen::Height() / 2;
    // On a 1920 by 1080 screen with an offset of 100 and 50, x must be below 860 and y below 490.
    return point.x < static_cast<float>(halfWidth) - touchOffset.x &&
           point.y < static_cast<float>(halfHeight) - touchOffset.y;
}
