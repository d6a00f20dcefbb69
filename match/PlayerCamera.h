#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/Map.h"
#include "records/UserTechnique.h"

class CameraEffects;

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// The arena's orthographic camera rig: it follows the local fighter inside the current map's
// bounds, smoothed, and can be placed or told to stop following.
class PlayerCamera : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Player Camera";
    static constexpr const char* kShakeAnimator = "animators/camera-shake";

    platform::Handle<CameraEffects> cameraEffects;
    bool followPlayer = false;
    platform::Transform* myself = nullptr;
    platform::Handle<platform::GameObject> target;
    platform::Camera* _camera = nullptr;
    float smoothTime = 0.3f;
    platform::Vector2 ajuste{};
    platform::Vector2 velocity{};
    float max_x = 0, min_x = 0, max_y = 0, min_y = 0;
    ::Map map;

    PlayerCamera() : Behaviour(kFixedUpdate) {}

    // The horizontal margin the rig may travel past the map's bounds for a screen aspect class
    // (the integer part of ten times the camera's aspect).
    static float MarginFor(int aspectClass);

    void Configure(const ::Map& currentMap, platform::Vector2 initialPosition);
    void OwnerIt(platform::GameObject* fighter);
    void SetPosition(float x, float y, bool stopFollowPlayer);
    void GoodByeCamera();
    platform::Vector2 GetPos() const;

    // Builds the rig: this behaviour and the shake animator on the root, the camera ("MainCamera")
    // with its effects on a child at depth -10.
    static void Build(platform::GameObject& root);

protected:
    void FixedUpdate() override;
};
