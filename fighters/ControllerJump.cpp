/*
 * Turns probe results and jump input into jumps, wall moves, landings and take-offs. FixedUpdate
 * refreshes the probes and runs a landing or take-off only when the Grounded flag changes; Update
 * uses the stored wall result to enter or leave a slide or hang. OnJump tries a wall hop, then the
 * next jump, then flight. currentJump ties these together: it indexes the next jump speed, returns
 * to 0 on landing and is set to leave one jump after a wall. isWallSliding marks the whole wall
 * contact, wallSlidingStarted only the downward slide.
 */
#include "fighters/ControllerJump.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "match/RPCS.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "techniques/EffectPooling.h"

using platform::Physics2D;
using platform::Vector2;

namespace {

// A probe without an object is cast from the world origin.
Vector2 PointOf(const GroundRaycast& probe) {
    return probe.raycastObject ? probe.raycastObject->Position().XY() : Vector2{};
}

// The near-ground probe's reach, and how far below it still counts as the ground.
constexpr float kNearGroundLength = 5;
constexpr float kNearGroundStep = 0.2f;
// How much further than its radius the landing looks for the floor under the ground probe.
constexpr float kFloorReachMargin = 0.02f;

}  // namespace

// --- Probes ---

bool ControllerJump::Grounded() {
    return Physics2D::OverlapCircle(PointOf(groundRaycast), groundRaycast.raycastRadius,
                                    groundRaycast.raycastLayer, Caster()) != nullptr;
}

bool ControllerJump::GroundedEffect() {
    platform::Collider2D* touched =
        Physics2D::OverlapCircle(PointOf(groundEffectRaycast), groundEffectRaycast.raycastRadius,
                                 groundEffectRaycast.raycastLayer, Caster());
    hitInfo = touched;
    // The tag is emptied when nothing is touched, so a landing cannot read the tag of an earlier
    // surface.
    hitTag = touched ? touched->gameObject->Tag() : std::string();
    return touched != nullptr;
}

bool ControllerJump::TouchingWall() const {
    // The ray follows the facing, so a wall behind the fighter does not count.
    float facing = static_cast<float>(_instance->ControllerTransform()->Direction());
    return static_cast<bool>(Physics2D::Raycast(
        PointOf(wallRaycast), {facing, 0}, wallCheckDistance, wallRaycast.raycastLayer, Caster()));
}

bool ControllerJump::isTouchingGround() const {
    Vector2 origin = PointOf(groundSettings);
    platform::RaycastHit2D hit = Physics2D::Raycast(origin, {0, -1}, kNearGroundLength,
                                                    groundSettings.raycastLayer, Caster());
    // The ray reaches 5 units but only a close hit counts: ground 0.15 below the probe passes,
    // ground 0.5 below does not.
    return hit && std::abs(hit.point.y - origin.y) < kNearGroundStep;
}

bool ControllerJump::CanJump() const {
    return Physics2D::OverlapCircle(PointOf(jumpSettings), jumpSettings.raycastRadius,
                                    jumpSettings.raycastLayer, Caster()) != nullptr;
}

// --- Jumps ---

int ControllerJump::JumpCount() const {
    return static_cast<int>(_instance->Attributes()->JumpSpeed.size());
}

bool ControllerJump::IsJumpAvaiable() const {
    // Each jump speed stands for one jump. With two speeds, counts 0 and 1 allow a jump and 2 does
    // not.
    return currentJump < JumpCount();
}

void ControllerJump::InsertAdditionalJump() {
    // A fighter without jump speeds has none to give back.
    currentJump = std::max(0, JumpCount() - 1);
}

// Maps the jump count to an animation number that starts at 1: with three jump speeds, counts 0,
// 1, 2 and 3 give 1, 1, 2 and 2.
int ControllerJump::GetAnimationJumpIndex() const {
    if (currentJump == 0) return 1;
    return IsJumpAvaiable() ? currentJump : 2;
}

std::string ControllerJump::JumpAnimationFor(int jump) const {
    return jumpAnimation + (jump % 2 == 1 ? "1" : "2");
}

void ControllerJump::OnJump() {
    ControllerRigidbody* body = _instance->ControllerRigidbody();
    ControllerTransform* transform_ = _instance->ControllerTransform();
    ControllerAnimation* animation = _instance->Animation();
    if (_instance->isWallSliding) {
        // The wall hop.
        if (staminaInitialized) _instance->ControllerStamina()->InitializeRestaure();
        staminaInitialized = false;
        body->SetKinematic(false);
        // While this is set, ExternalStop leaves the horizontal velocity alone, so letting go of a
        // direction does not cancel the hop.
        jumpAfterStackedWall = true;
        wallSlidingStarted = false;
        // Cleared here so that Update does not also run OnLeftWall once the wall is out of reach.
        _instance->isWallSliding = false;
        transform_->Flip(-transform_->Direction());
        // Read after the flip, so the impulse points away from the wall: a fighter facing right
        // (1) now faces -1 and is pushed left when the configured x values are positive.
        float facing = static_cast<float>(transform_->Direction());
        body->AddForce(
            {wallHopForce.x * wallHopDirection.x * facing, wallHopForce.y * wallHopDirection.y},
            ForceMode::Impulse);
        InsertAdditionalJump();
        animation->SyncedAnimation(JumpAnimationFor(currentJump));
        transform_->FlipRendererObject(1);
        _instance->NetworkPlayer()->OnFlip(transform_->Direction());
        _instance->NetworkPlayer()->FlipRenderer(1);
        return;
    }
    if (IsJumpAvaiable()) {
        // An overlap at the jump probe refuses the jump while the fighter is grounded; in the air
        // the probe does not matter.
        if (CanJump() && _instance->Grounded) return;
        if (onGround)
            RequestEffect(kJumpDust, PointOf(groundEffectRaycast),
                          static_cast<float>(transform_->Direction()));
        _instance->onJump = true;
        // The speed is looked up before the count rises. With speeds {8, 6} the first jump uses 8
        // and plays J1, the second uses 6 and plays J2, and a third press falls through to flight.
        body->SetVerticalVelocity(
            _instance->Attributes()->JumpSpeed[static_cast<size_t>(currentJump)]);
        body->SetKinematic(false);
        ++currentJump;
        PlaySound(currentJump % 2 == 1 ? kJumpSound : kSecondJumpSound);
        if (!_instance->OnCombat) animation->SyncedAnimation(JumpAnimationFor(currentJump));
        return;
    }
    if (!_instance->OnCombat && _instance->Attributes()->CanFly())
        _instance->ControllerFly()->RequestFly();
}

// Uses up a jump from the same count as OnJump, but skips the wall, probe and flight branches.
void ControllerJump::ForceJump() {
    if (!IsJumpAvaiable()) return;
    _instance->onJump = true;
    ControllerRigidbody* body = _instance->ControllerRigidbody();
    body->SetVerticalVelocity(_instance->Attributes()->JumpSpeed[static_cast<size_t>(currentJump)]);
    body->SetKinematic(false);
    ++currentJump;
    PlaySound(kJumpSound);
}

// Releasing the input ends a flight; it does not shorten an ordinary jump.
void ControllerJump::OnStopJump() {
    if (_instance->fly) _instance->ControllerFly()->StopFly();
}

void ControllerJump::Dispose() {
    wallSlidingStarted = false;
    SetEnabled(false);
}

// --- Walls, each frame ---

void ControllerJump::Update() {
    if (!_instance->Attributes()->CanClimb()) return;
    // The wall result comes from the latest physics step, so several frames may act on the same
    // reading. The isWallSliding check in OnTouchingWall keeps the entry from repeating.
    if (isTouchingWall) {
        OnTouchingWall();
    } else if (_instance->isWallSliding) {
        OnLeftWall();
    }
}

void ControllerJump::OnTouchingWall() {
    if (_instance->Grounded) return;
    // Rising along the wall changes nothing.
    if (!Falling() || _instance->isWallSliding || _instance->OnTechnique) return;
    ControllerTransform* transform_ = _instance->ControllerTransform();
    _instance->Animation()->SyncedAnimation("CL");
    transform_->FlipRendererObject(-1);
    _instance->NetworkPlayer()->FlipRenderer(-1);
    // With jump held and stamina left the fighter hangs still; otherwise it slides. The choice is
    // made once, on entering the wall contact.
    if (_instance->jumpButtonPressed && _instance->ControllerStamina()->HaveStamina()) {
        // The hang.
        wallSlidingStarted = false;
        _instance->ControllerRigidbody()->ForceKinemactic();
        stackOnWall = true;
        // One drain request serves the hang. The flag also tells the hop and the release that
        // stamina restoring has to be started.
        if (!staminaInitialized) {
            _instance->ControllerStamina()->Request(kHangStaminaRate,
                                                    [this] { OnHangExhausted(); });
            staminaInitialized = true;
        }
        _instance->OnJumpEvent = [this] { OnHangReleased(); };
    } else {
        wallSlidingStarted = true;
    }
    if (::ControllerDash* dash = _instance->ControllerDash(); dash && _instance->onDash)
        dash->StopDashInstantly(false);
    if (::ControllerCombat* combat = _instance->ControllerCombat()) combat->StopCombatImmediatly();
    _instance->OnBlock = false;
    _instance->isWallSliding = true;
    // A registered movement would go on writing horizontal velocity in each physics step and work
    // against the slide or hang.
    _instance->ControllerMovement()->DeRegisterMovement();
}

// Runs when the wall ends without a hop, for example when the slide passes its lower edge. It
// undoes the renderer flip and leaves one jump for use in the air.
void ControllerJump::OnLeftWall() {
    InsertAdditionalJump();
    _instance->ControllerTransform()->FlipRendererObject(1);
    _instance->NetworkPlayer()->FlipRenderer(1);
    _instance->isWallSliding = false;
    wallSlidingStarted = false;
    if (_instance->ControllerMovement()->ResumeFromHeldInput()) return;
    ControllerAnimation* animation = _instance->Animation();
    if (_instance->Grounded) {
        animation->SyncedAnimation(animation->IdleAnimation());
    } else {
        // With three jump speeds the count is now 2, giving J2; with four it is 3, which is also
        // shown as J2.
        animation->SyncedAnimation(currentJump > 2 ? jumpAnimation + "2"
                                                   : jumpAnimation + std::to_string(currentJump));
    }
}

// Turns a hang into a slide. isWallSliding stays set, so OnTouchingWall does not start a new hang
// at once, and the body leaves its kinematic state so that the slide can move it.
void ControllerJump::StartSlide() {
    wallSlidingStarted = true;
    stackOnWall = false;
    _instance->OnJumpEvent = nullptr;
    _instance->ControllerMovement()->DeRegisterMovement();
    _instance->ControllerRigidbody()->SetKinematic(false);
}

void ControllerJump::OnHangExhausted() {
    // A fighter that has already lost the wall gets no slide. The request flag is cleared either
    // way, so that a later hang can ask for stamina again.
    if (isTouchingWall) StartSlide();
    staminaInitialized = false;
}

void ControllerJump::OnHangReleased() {
    StartSlide();
    if (staminaInitialized) _instance->ControllerStamina()->InitializeRestaure();
    staminaInitialized = false;
}

// --- Ground, each physics step ---

void ControllerJump::FixedUpdate() {
    onGround = Grounded();
    isTouchingWall = TouchingWall();
    // Rewritten every step, so the fall along the wall keeps a constant speed instead of
    // accelerating.
    if (wallSlidingStarted) _instance->ControllerRigidbody()->SetVelocity(0, kSlideSpeed);

    onGroundEffect = GroundedEffect();
    // Sound and effect belong to the change of contact, not to each step on the surface. The
    // effect also needs a falling body: rising into a branch plays the sound alone.
    if (onGroundEffect != _onGroundEffect) {
        _onGroundEffect = onGroundEffect;
        if (onGroundEffect) {
            if (Falling()) {
                if (hitTag == "Ground")
                    RequestEffect(kGroundLanding, PointOf(groundEffectRaycast), 1);
                else if (hitTag == "Branch")
                    RequestEffect(kBranchLanding, PointOf(groundEffectRaycast), 1);
            }
            PlaySound(kLandingSound);
        }
    }

    // Only a change counts. Just after a jump the probe can still overlap the ground, and since
    // the flag has not changed, the jump count is not reset.
    if (onGround == _instance->Grounded) return;
    _instance->Grounded = onGround;
    _instance->onJump = false;
    if (onGround) {
        OnLanding();
    } else {
        OnLeavingGround();
    }
}

// The first matching state decides how the landing ends, so the order of the checks is their
// priority: knock-back, dash, teleport or death or technique, damage or transformation, block,
// charge, then standing or walking.
void ControllerJump::OnLanding() {
    currentJump = 0;
    // Done before the branches below make the body kinematic, because it would then stay at the
    // height where the probe first found the floor.
    StandOnFloor();
    // The slide ends on the floor: its downward velocity would otherwise keep pressing a body
    // that the landing makes kinematic.
    wallSlidingStarted = false;
    ControllerRigidbody* body = _instance->ControllerRigidbody();
    PlayerInstance& p = *_instance;
    if (p.onDamageEffect) {
        // A knock-back ends on the floor.
        if (::ControllerCollider* collider = p.ControllerCollider()) collider->DisposeOnFloor();
        body->ForceKinemactic();
        return;
    }
    if (p.onDash) {
        if (::ControllerDash* dash = p.ControllerDash()) dash->OnChangeDash(true);
        return;
    }
    if (p.onTeleport || p.Dead || p.OnTechnique) return;
    if (p.onDamage || p.OnTransformation) {
        body->ForceKinemactic();
        return;
    }
    // ExternalStop ends the flight without choosing an animation or resuming movement; the
    // branches below do that.
    if (p.fly) p.ControllerFly()->ExternalStop();
    if (p.OnBlock) {
        body->ForceKinemactic();
        p.ControllerBlock()->SetGroundedAnimation();
        return;
    }
    if (p.ChargeButtonPressed && !p.ignoreDamage && !p.OnCombat) {
        // Grounded is already true, so this stop also makes the body kinematic, unless a wall hop
        // is still pending.
        p.ControllerMovement()->ExternalStop();
        if (ControllerCharging* charging = p.ControllerCharging()) charging->Charge();
        return;
    }
    if (!p.IsDirectionPressed()) {
        jumpAfterStackedWall = false;
        body->ForceKinemactic();
        if (!p.OnCombat) p.Animation()->SyncedAnimation(p.Animation()->IdleAnimation());
        return;
    }
    // After an ordinary jump the movement is left as it is and only its animation changes. After a
    // wall hop it has to be restarted from the held input, since the wall contact took it off the
    // update list.
    if (!jumpAfterStackedWall) {
        p.ControllerMovement()->UpdateAnimation();
        return;
    }
    p.ControllerMovement()->ResumeFromHeldInput();
    jumpAfterStackedWall = false;
}

void ControllerJump::StandOnFloor() {
    const platform::Rigidbody2D* body = _instance->ControllerRigidbody()->RB();
    // A fighter that rises past a ledge its probe brushes is not put down on it.
    if (body && body->Velocity().y > 0) return;
    Vector2 feet = PointOf(groundRaycast);
    platform::RaycastHit2D floor =
        Physics2D::Raycast(feet, {0, -1}, groundRaycast.raycastRadius + kFloorReachMargin,
                           groundRaycast.raycastLayer, Caster());
    // A distance of 0 means the probe's point is already on or inside the floor. Otherwise the
    // fighter drops by the gap: with a radius of 0.2 the ray reaches 0.22, and a floor 0.15 below
    // moves it down 0.15.
    if (!floor || floor.distance <= 0) return;
    _instance->transform->Translate({0, -floor.distance, 0});
}

void ControllerJump::OnLeavingGround() {
    PlayerInstance& p = *_instance;
    if (p.onDash)
        if (::ControllerDash* dash = p.ControllerDash()) dash->OnChangeDash(false);
    // After a jump, OnJump or ForceJump has already set the velocity and freed the body; the rest
    // is for leaving the ground without one.
    if (currentJump > 0) return;
    bool busy = p.onDash || p.Dead || p.OnTechnique || p.onDamage;
    if (Falling()) {
        // Ground within 0.2 below keeps the current animation, so small steps down do not flash
        // the falling pose.
        if (!busy && !isTouchingGround()) p.Animation()->SyncedAnimation(jumpAnimation + "2");
    } else if (!busy) {
        // Also reached with zero vertical velocity, as when the floor goes from under a resting
        // fighter. Charging ends and the body stops being kinematic so that it can fall.
        if (ControllerCharging* charging = p.ControllerCharging(); charging && p.Charging)
            charging->ExternalStopCharge();
        p.Animation()->SyncedAnimation(jumpAnimation + "2");
        p.ControllerRigidbody()->SetKinematic(false);
    }
}

// --- Helpers ---

bool ControllerJump::Falling() const {
    const platform::Rigidbody2D* body = _instance->ControllerRigidbody()->RB();
    // Zero vertical velocity is not falling, and neither is a missing body.
    return body && body->Velocity().y < 0;
}

const platform::GameObject* ControllerJump::Caster() const {
    return _instance->gameObject;
}

void ControllerJump::PlaySound(int slot) const {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlaySound(slot);
}

void ControllerJump::RequestEffect(int number, Vector2 position, float direction) const {
    // Without a pool the effect is skipped and the jump or landing goes on.
    if (EffectPooling* pool = EffectPooling::instance())
        pool->RequestEffect(EffectType::Other, number, position, direction, 0);
}
