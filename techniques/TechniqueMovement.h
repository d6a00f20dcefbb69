#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {
class Transform;
}
class CustomEasyUpdate;
struct TechniqueAttributes;

// A shot's flight: a straight translation by the move direction at the settings' speed, run as
// an entry of the arena's update scheduler while the shot flies.
class TechniqueMovement : public platform::Behaviour {
public:
    // The moved object: the shot's head.
    platform::Transform* objectTransform = nullptr;
    platform::Vector2 moveDirection;
    float moveSpeed = 0;
    // Made once per pooled shot.
    std::unique_ptr<CustomEasyUpdate> UpdateEvent;

    TechniqueMovement();
    ~TechniqueMovement() override;

    platform::Vector2 MoveDirection() const { return moveDirection; }

    // Builds the per-frame entry; the pool calls it once, when it creates the shot.
    void OnCreate();
    void Configure(platform::Vector2 direction, const TechniqueAttributes& attributes);
    // Into and out of the arena's scheduler; each only once.
    void StartMovement();
    void StopMovement();
    bool Moving() const { return registered_; }

private:
    void Move();
    bool registered_ = false;
};
