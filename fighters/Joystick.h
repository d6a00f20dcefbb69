#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"

namespace platform {
class Camera;
class Canvas;
class Image;
class RectTransform;
}  // namespace platform

enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

// The on-screen joystick's surface: it turns the pointer's press, drag and release into a
// two-axis input in -1..1 and moves the handle. The joystick's controller, on the same area,
// hands it the pointer events.
class Joystick : public platform::Behaviour {
public:
    // How far the handle moves, in background radii.
    float handleRange = 1;
    // Input magnitudes up to this read as none.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    // The axis reads -1, 0 or +1.
    bool snapX = false;
    bool snapY = false;
    platform::Handle<platform::Image> handleImage;
    platform::Handle<platform::RectTransform> background;
    platform::Handle<platform::RectTransform> handle;
    // Its own rectangle and canvas, found at start-up.
    platform::Handle<platform::RectTransform> baseRect;
    platform::Handle<platform::Canvas> canvas;
    // Only for a canvas drawn through a camera; the match HUD's is not.
    platform::Camera* cam = nullptr;
    platform::Vector2 input{};

    float Horizontal() const;
    float Vertical() const;
    platform::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    float HandleRange() const { return handleRange; }
    void HandleRange(float value);
    float DeadZone() const { return deadZone; }
    void DeadZone(float value);
    ::AxisOptions AxisOption() const { return axisOptions; }
    bool SnapX() const { return snapX; }
    bool SnapY() const { return snapY; }

    // The handle and its background centred.
    void ResetHandle();
    void Configure(const platform::Sprite& handleIcon);
    virtual void OnPointerDown(const platform::PointerEventData& data);
    void OnDrag(const platform::PointerEventData& data);
    virtual void OnPointerUp(const platform::PointerEventData& data);
    virtual void ResetComponent() {}

protected:
    void Start() override { SetUp(); }
    virtual void SetUp();
    virtual void HandleInput(float magnitude, platform::Vector2 normalised,
                             platform::Vector2 radius, platform::Camera* camera);
    // A screen point as the background's anchored position within `baseRect`.
    platform::Vector2 ScreenPointToAnchoredPosition(platform::Vector2 screenPoint) const;
    float SnapFloat(float value, AxisOptions snapAxis) const;
    float ScaleFactor() const;
};

// Appears where the pointer goes down, and hides when it goes up.
class FloatingJoystick : public Joystick {
public:
    platform::Vector2 touchOffset{};
    bool Pressed = false;

    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;
    void ResetComponent() override;
    void Configure(platform::Vector2 offset) { touchOffset = offset; }
    using Joystick::Configure;
    // The lower-left quarter of the screen, less the offset.
    bool OnRightPosition(platform::Vector2 point) const;

protected:
    void SetUp() override;
};

// Stays where it was placed.
class FixedJoystick : public Joystick {
public:
    void ResetComponent() override { ResetHandle(); }
};
