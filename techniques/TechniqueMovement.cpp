/*
 * Moves a technique shot through entries in the arena's update scheduler: one straight or beam
 * step, and optionally a curve entry that changes moveDirection for the next step. Configure
 * supplies direction and speed, StartMovement or a delayed start inserts the step, and
 * StopMovement, DisableReverseDirection and OnDisable undo the step, the curve and the pending
 * delay. The scheduler is handed raw pointers to entries this object owns, so registered_ and
 * ReverseDirectionInitialized record what is inserted, and an entry has to be removed before it is
 * destroyed.
 */
#include "techniques/TechniqueMovement.h"

#include <cmath>

#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "match/GameplayComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "records/TechniqueMotionSettings.h"
#include "techniques/TechniqueComponent.h"

namespace {

// Looked up at each use; null when there is no arena or it has no scheduler, so callers check the
// result.
ControllerUpdate* ArenaScheduler() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena ? arena->Update.Get() : nullptr;
}

}  // namespace

TechniqueMovement::TechniqueMovement() = default;

// The owned entries are destroyed right after this body, so they have to leave the scheduler here.
TechniqueMovement::~TechniqueMovement() {
    if (ControllerUpdate* scheduler = ArenaScheduler()) {
        if (registered_ && UpdateEvent) scheduler->RemoveUpdate(UpdateEvent.get());
        if (ReverseDirectionInitialized && currentFX) scheduler->RemoveUpdate(currentFX);
    }
}

void TechniqueMovement::OnCreate() {
    // Only a missing step is made, so a later call keeps the beam step that RegisterEvent put
    // here.
    if (!UpdateEvent) UpdateEvent = std::make_unique<CustomEasyUpdate>([this] { Move(); });
    if (!IncreaseAxisEvent)
        IncreaseAxisEvent = std::make_unique<CustomEasyUpdate>([this] { IncreaseAxis(); });
}

void TechniqueMovement::Configure(platform::Vector2 direction,
                                  const TechniqueAttributes& attributes) {
    moveDirection = direction;
    techniqueAttributes = attributes;
}

void TechniqueMovement::RegisterEvent(std::function<void(platform::Vector2)> onTechniqueMovement,
                                      bool onMoveOriginCallback) {
    onMovementEvent = std::move(onTechniqueMovement);
    // A step already in the scheduler is swapped for the new one in place of it.
    bool wasMoving = registered_;
    // Removal needs the old entry's pointer, so it comes before the entry is replaced. It also
    // clears registered_, which is why wasMoving is read first.
    StopMovement();
    UpdateEvent = std::make_unique<CustomEasyUpdate>(
        [this, onMoveOriginCallback] { BeamMove(onMoveOriginCallback); });
    if (wasMoving) StartMovement();
}

void TechniqueMovement::InitializeReverseDirection(TechniqueMovementFX type, float speed,
                                                   platform::Vector2 bound) {
    OnCreate();
    // The earlier curve goes out before currentFX is overwritten; otherwise its entry would stay
    // scheduled and two curves would bend the same shot.
    DisableReverseDirection();
    maxPosition = bound;
    effectSpeed = speed;
    // A swing starts from the middle, whatever the last flight of this pooled shot left behind.
    targetDirection = 1;
    amount = 0;
    CustomEasyUpdate* entry = nullptr;
    if (type == TechniqueMovementFX::IncreaseAxisY) {
        entry = IncreaseAxisEvent.get();
    } else {
        if (!pingPongFX) pingPongFX = std::make_unique<CustomEasyUpdate>([this] { PingPong(); });
        entry = pingPongFX.get();
    }
    currentFX = entry;
    ControllerUpdate* scheduler = ArenaScheduler();
    if (!scheduler) return;
    // After the straight step: the shot moves with last frame's direction, then the curve turns it.
    scheduler->InsertUpdate(entry);
    ReverseDirectionInitialized = true;
}

void TechniqueMovement::DisableReverseDirection() {
    if (ReverseDirectionInitialized && currentFX)
        if (ControllerUpdate* scheduler = ArenaScheduler()) scheduler->RemoveUpdate(currentFX);
    // currentFX may stay set; this flag alone tells whether the curve entry is in the scheduler.
    ReverseDirectionInitialized = false;
}

void TechniqueMovement::ConfigureMovementAfterTime(
    TechniqueMovement* target, const TechniqueInitializeSettings& settings,
    const TechniqueMovementSettings& movementSettings) {
    movementAfterTime = true;
    // Kept here rather than in the wait, so that arming it allocates nothing.
    delayedTarget_ = target;
    delayedCurve_ = movementSettings.useFX;
    delayedType_ = movementSettings.type;
    delayedSpeed_ = movementSettings.effectSpeed;
    delayedBound_ = movementSettings.maxPosition;
    StartWait(settings.afterTime, [this] {
        // A start that was cancelled, or already made by an earlier wait, is not made again.
        if (!movementAfterTime) return;
        StartMovement();
        if (delayedCurve_ && delayedTarget_)
            delayedTarget_->InitializeReverseDirection(delayedType_, delayedSpeed_, delayedBound_);
        movementAfterTime = false;
    });
}

void TechniqueMovement::OnDisable() {
    if (!movementAfterTime) return;
    StopAllWaits();
    movementAfterTime = false;
}

void TechniqueMovement::OverridePosition(platform::Vector2 position) {
    // With the direction zeroed, the next straight step does not carry the shot off its new
    // position. The entry itself stays in the scheduler.
    DisableMovement();
    if (objectTransform) objectTransform->SetPosition({position.x, position.y, 0});
}

void TechniqueMovement::StartMovement() {
    if (registered_) return;
    OnCreate();
    ControllerUpdate* scheduler = ArenaScheduler();
    if (!scheduler) {
        platform::Log::Warning("no arena scheduler: the shot does not move");
        return;
    }
    scheduler->InsertUpdate(UpdateEvent.get());
    registered_ = true;
}

void TechniqueMovement::StopMovement() {
    if (!registered_) return;
    registered_ = false;
    if (ControllerUpdate* scheduler = ArenaScheduler()) scheduler->RemoveUpdate(UpdateEvent.get());
}

void TechniqueMovement::Move() {
    if (!objectTransform) return;
    // Direction (1, 0) at speed 10 over 0.02 s gives a step of (0.2, 0). With the head turned by
    // 90 degrees, c is 0 and s is 1, so the shot moves by (0, 0.2).
    platform::Vector2 step =
        moveDirection * (platform::Time::DeltaTime() * techniqueAttributes.moveSpeed);
    // Along the moved object's own axes: an aimed shot's head is turned by its aim.
    float radians = objectTransform->RotationZ() * platform::Mathf::Deg2Rad;
    float c = std::cos(radians), s = std::sin(radians);
    objectTransform->Translate({step.x * c - step.y * s, step.x * s + step.y * c, 0});
}

void TechniqueMovement::BeamMove(bool ownerCallback) {
    Move();
    if (objectTransform && onMovementEvent) {
        platform::Vector3 at = objectTransform->Position();
        onMovementEvent({at.x, at.y});
    }
    // The owner's report is separate from the head's: lacking the flag, the hub's callback or the
    // owner's body, only the head is reported.
    if (!ownerCallback || !components || !components->OnUserMovement) return;
    BasePlayerInstance* owner = components->UserInstance.Get();
    ::ControllerTransform* body = owner ? owner->ControllerTransform() : nullptr;
    if (!body) return;
    platform::Vector3 at = body->Pos();
    components->OnUserMovement({at.x, at.y});
}

void TechniqueMovement::IncreaseAxis() {
    // Has no bound: with effectSpeed 2, y gains 2 per second while x stays, so the path bends
    // further the longer the shot flies.
    moveDirection.y += effectSpeed * platform::Time::DeltaTime();
}

// Replaces y by an offset that turns back after passing the bound. With bound 1, effectSpeed 2 and
// frames of 0.25 s it runs 0.5, 1, 1.5, turns there, then 1, 0.5 and on down to -1.5.
void TechniqueMovement::PingPong() {
    amount += platform::Time::DeltaTime() * effectSpeed * targetDirection;
    if (amount > maxPosition.y || amount < -maxPosition.y) targetDirection = -targetDirection;
    moveDirection = {moveDirection.x, amount};
}
