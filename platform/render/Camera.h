#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

// An orthographic camera looking down -z at its object's position. Screen points are pixels
// from the bottom-left corner of the screen (platform/engine/Screen.h), viewport points run from
// (0, 0) there to (1, 1) at the top right. The camera's rotation is not applied.
class Camera : public Behaviour {
public:
    // Half the height of the view, in world units.
    float orthographicSize = 5;
    Color backgroundColor = Color::Black();

    Camera();

    static Camera* main();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // z of the result is the point's distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the input is the distance in front of the camera, kept in the result's z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
};

}  // namespace platform
