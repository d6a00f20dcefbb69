#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "records/TechniqueCastSettings.h"
#include "records/TechniqueEnums.h"

namespace platform {
class Transform;
}
class CustomEasyUpdate;
class TechniqueComponent;
struct TechniqueInitializeSettings;
struct TechniqueMovementSettings;

// A shot's flight: a straight translation by the move direction at the settings' speed, run as
// an entry of the arena's update scheduler while the shot flies, optionally bent by a curve
// (a rising y or a swing) and optionally started after a delay. A beam's art asks for a step that
// also reports the head's and the owner's positions.
class TechniqueMovement : public platform::Behaviour {
public:
    TechniqueComponent* components = nullptr;
    TechniqueAttributes techniqueAttributes;
    // Only y is used: the swing's bound.
    platform::Vector2 maxPosition;
    // Sign of the swing.
    float targetDirection = 1;
    // Current swing offset.
    float amount = 0;
    // The moved object: the shot's head.
    platform::Transform* objectTransform = nullptr;
    platform::Vector2 moveDirection;
    // Made once per pooled shot; a beam's art replaces the straight step with the beam step.
    std::unique_ptr<CustomEasyUpdate> UpdateEvent;
    std::unique_ptr<CustomEasyUpdate> IncreaseAxisEvent;
    // Made on first use and kept.
    std::unique_ptr<CustomEasyUpdate> pingPongFX;
    // The curve entry now in the scheduler, or none.
    CustomEasyUpdate* currentFX = nullptr;
    std::function<void(platform::Vector2)> onMovementEvent;
    bool movementAfterTime = false;
    float effectSpeed = 0;
    bool ReverseDirectionInitialized = false;

    TechniqueMovement();
    ~TechniqueMovement() override;

    platform::Vector2 MoveDirection() const { return moveDirection; }

    // Builds the per-frame entries; the pool calls it once, when it creates the shot.
    void OnCreate();
    void Configure(platform::Vector2 direction, const TechniqueAttributes& attributes);
    // The beam step: after each straight step the head's position goes to `onTechniqueMovement`
    // and, with `onMoveOriginCallback`, the owner's to the hub's OnUserMovement.
    void RegisterEvent(std::function<void(platform::Vector2)> onTechniqueMovement,
                       bool onMoveOriginCallback);
    void InitializeReverseDirection(TechniqueMovementFX type, float speed, platform::Vector2 bound);
    void DisableReverseDirection();
    // Starts the flight after `settings.afterTime`, with the curve of `movementSettings`.
    void ConfigureMovementAfterTime(TechniqueMovement* target,
                                    const TechniqueInitializeSettings& settings,
                                    const TechniqueMovementSettings& movementSettings);
    // Cancels a pending delayed start.
    void OnDisable() override;
    void DisableMovement() { moveDirection = {0, 0}; }
    void OverridePosition(platform::Vector2 position);

    // Into and out of the arena's scheduler; each only once.
    void StartMovement();
    void StopMovement();
    bool Moving() const { return registered_; }

private:
    void Move();
    void BeamMove(bool ownerCallback);
    void IncreaseAxis();
    void PingPong();
    bool registered_ = false;
    // The curve a delayed start begins.
    TechniqueMovement* delayedTarget_ = nullptr;
    bool delayedCurve_ = false;
    TechniqueMovementFX delayedType_ = TechniqueMovementFX::IncreaseAxisY;
    float delayedSpeed_ = 0;
    platform::Vector2 delayedBound_;
};
