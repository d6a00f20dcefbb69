#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Animator;
class Camera;
}  // namespace platform

// The arena camera's screen effects: a short shake on each hit, a continuous shake while the
// local fighter charges, and the zoom on a death. The shake is the rig's animator moving the
// camera about its rest place.
class CameraEffects : public platform::Behaviour {
public:
    // The death zoom's start and end orthographic sizes; the camera's set-up takes them from the
    // map's camera size.
    float defaultSize = 2.5f;
    float toSize = 1.6f;
    // The end size as a share of the map's.
    static constexpr float kDeathZoomShare = 0.64f;
    // The last zoom value.
    float finalValue = 0;
    // Length of a short shake, seconds.
    float cooldown = 0.2f;
    bool cameraMovementEnabled = false;
    platform::Handle<platform::Camera> cameraParam;
    // The running shake-stop wait.
    platform::WaitHandle handle;
    // Switched on while the camera shakes.
    platform::Handle<platform::Animator> animator;

    static constexpr float kZoomTime = 0.5f;

    CameraEffects() : Behaviour(kUpdate) {}

    // One short shake, unless one still runs.
    void OnMelee();
    // Continuous shake on or off; off recentres the camera, and does nothing when it was never on.
    void EnableCameraMovement(bool on);
    // The death zoom, from `defaultSize` to `toSize` over half a second of frames.
    void OnDeathEffect();
    bool Zooming() const { return zooming_; }

protected:
    void Update() override;

private:
    void Recentre();

    bool zooming_ = false;
    float elapsed_ = 0;
    int startFrame_ = -1;
};
