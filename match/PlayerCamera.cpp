/*
 * Keeps the arena camera on a fighter within the map's bounds. Build creates the rig and sets
 * myself, which the other methods use without a test. Configure must follow before a fighter is
 * given to OwnerIt, because placement and limits come from the stored map. FixedUpdate then does
 * the following, while SetPosition and GoodByeCamera can halt it through followPlayer.
 */
#include "match/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "match/CameraEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "records/UserTechnique.h"

namespace {

// Moves `current` toward `goal` like a critically damped spring that reaches it in about
// `smoothTime`; `speed` carries the motion between calls.
float SmoothDamp(float current, float goal, float& speed, float smoothTime, float dt) {
    // The lower limit keeps the division below from a zero or negative time.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - goal;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // No overshoot past the goal.
    if ((goal - current > 0) == (result > goal)) {
        result = goal;
        speed = 0;
    }
    return result;
}

}  // namespace

float PlayerCamera::MarginFor(int aspectClass) {
    // A 16:9 screen has an aspect of 1.777, so its class is 17 and the margin 1.1. Classes without
    // a case, 19 among them, get none.
    switch (aspectClass) {
        case 15:
        case 16:
            return 1.54f;
        case 17:
        case 18:
            return 1.1f;
        case 20:
            return 0.55f;
        default:
            return 0;
    }
}

void PlayerCamera::Build(platform::GameObject& root) {
    auto* rig = root.AddComponent<PlayerCamera>();
    rig->myself = &root.transform;
    platform::GameObject* eye = platform::GameObject::Create("Camera", &root.transform);
    eye->SetTag("MainCamera");
    eye->transform.SetLocalPosition({0, 0, -10});
    rig->_camera = eye->AddComponent<platform::Camera>();
    rig->_camera->backgroundColor = {0.45f, 0.62f, 0.78f, 1};
    // The shake moves the camera, the rig's one child, about its rest place; off until a shake.
    auto* shake = root.AddComponent<platform::Animator>();
    shake->SetController(platform::AnimatorController{kShakeAnimator});
    shake->SetEnabled(false);
    auto* effects = eye->AddComponent<CameraEffects>();
    effects->cameraParam = rig->_camera;
    effects->animator = shake;
    rig->cameraEffects = effects;
}

void PlayerCamera::Configure(const ::Map& currentMap, platform::Vector2 initialPosition) {
    map = currentMap;
    // Without a camera the aspect is 0, which falls into the default class and gives no margin.
    float aspect = _camera ? _camera->Aspect() : 0;
    float margin = MarginFor(static_cast<int>(std::floor(aspect * 10)));
    // Only FixedUpdate uses these widened limits; the direct placements clamp x to the map's own
    // bounds.
    max_x = map.Max_x + margin;
    min_x = map.Min_x - margin;
    max_y = map.Max_y;
    min_y = map.Min_y;
    if (_camera) _camera->orthographicSize = map.cameraSize;
    if (CameraEffects* effects = cameraEffects.Get()) {
        effects->defaultSize = map.cameraSize;
        effects->toSize = map.cameraSize * CameraEffects::kDeathZoomShare;
    }
    ajuste = map.offset;
    float x = platform::Mathf::Clamp(initialPosition.x, map.Min_x, map.Max_x);
    float y = initialPosition.y < map.Min_y ? map.Min_y : initialPosition.y - ajuste.y;
    myself->SetPosition({x, y, 0});
}

// Switches the rig back on after GoodByeCamera and places it at the fighter at once, so the view
// does not glide there from its old position. A null fighter changes nothing.
void PlayerCamera::OwnerIt(platform::GameObject* fighter) {
    if (!fighter) return;
    if (_camera) _camera->orthographicSize = map.cameraSize;
    SetEnabled(true);
    target = fighter;
    platform::Vector3 at = fighter->transform.Position();
    float x = platform::Mathf::Clamp(at.x, map.Min_x, map.Max_x) + ajuste.x;
    float y = at.y < map.Min_y ? map.Min_y : at.y - ajuste.y;
    myself->SetPosition({x, y, -10});
    followPlayer = true;
}

void PlayerCamera::SetPosition(float x, float y, bool stopFollowPlayer) {
    // When following stays on, the next FixedUpdate starts to pull the rig from here back to its
    // target.
    followPlayer = !stopFollowPlayer;
    myself->SetPosition(
        {platform::Mathf::Clamp(x, map.Min_x, map.Max_x), std::max(y, map.Min_y), -10});
}

void PlayerCamera::GoodByeCamera() {
    SetEnabled(false);
    // Lowered as well, so that enabling the rig alone does not resume the following; OwnerIt or
    // SetPosition must do that.
    followPlayer = false;
}

platform::Vector2 PlayerCamera::GetPos() const {
    platform::Vector3 at = myself->Position();
    return {at.x, at.y};
}

void PlayerCamera::FixedUpdate() {
    platform::GameObject* followed = target.Get();
    if (!followPlayer || !followed) return;
    float dt = platform::Time::DeltaTime();
    platform::Vector3 at = myself->Position();
    platform::Vector3 goal = followed->transform.Position();
    // velocity holds the speed of each axis between steps and must be passed by reference, or the
    // spring would start from rest at every step.
    float x = SmoothDamp(at.x, goal.x - ajuste.x, velocity.x, smoothTime, dt);
    float y = SmoothDamp(at.y, goal.y - ajuste.y, velocity.y, smoothTime, dt);
    // The clamp comes after the smoothing, so the rig stops at the edge even when the fighter goes
    // beyond it. Depth is left as it was.
    myself->SetPosition(
        {platform::Mathf::Clamp(x, min_x, max_x), platform::Mathf::Clamp(y, min_y, max_y), at.z});
}
