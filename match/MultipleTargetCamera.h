#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// A camera that frames a set of targets: after every frame's updates it centres on their
// bounding box and zooms towards the size that shows all of it.
class MultipleTargetCamera : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::GameObject>> targets;
    float boundingBoxPadding = 2;
    float minimumOrthographicSize = 8;
    float zoomSpeed = 20;
    platform::Handle<platform::Camera> camera;

    MultipleTargetCamera() : Behaviour(kLateUpdate) {}

protected:
    // Takes the camera of its object.
    void Awake() override;
    void LateUpdate() override;
};
