#pragma once

#include <string>
#include <vector>

#include "fighters/GroundRaycast.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Collider2D;
}

class PlayerInstance;

// The local fighter's contact with the ground and the walls. Each physics step it probes the
// ground, the wall ahead and the landing surface, writes the fighter's `Grounded` flag and decides
// what happens on landing and on leaving the ground; each frame it runs the wall slide and hang
// of fighters that may climb. It uses its own per-frame and physics-step callbacks, so switching
// it off stops all of it.
class ControllerJump : public platform::Behaviour {
public:
    PlayerInstance* _instance = nullptr;
    GroundRaycast groundRaycast;
    GroundRaycast groundEffectRaycast;
    // Its radius is not used.
    GroundRaycast wallRaycast;
    // Its radius is not used.
    GroundRaycast groundSettings;
    GroundRaycast jumpSettings;
    // A wall hang draws on stamina.
    bool staminaInitialized = false;
    // What the landing-surface probe touches; read in the step that found it.
    platform::Handle<platform::Collider2D> hitInfo;
    std::string hitTag;
    // Jumps used since the last landing.
    int currentJump = 0;
    bool onGround = false;
    bool onGroundEffect = false;
    std::string jumpAnimation = "J";
    bool isTouchingWall = false;
    // The slide runs: every physics step the velocity is (0, -1).
    bool wallSlidingStarted = false;
    bool stackOnWall = false;
    bool jumpAfterStackedWall = false;
    float wallCheckDistance = 0;
    platform::Vector2 wallHopForce{};
    platform::Vector2 wallHopDirection{1, 1};
    platform::Vector2 wallJumpDirection{};
    bool jumpEventEnabled = false;
    bool climbEventEnabled = false;
    bool branchEventEnabled = false;
    bool _onGroundEffect = false;

    // Sound slots and effect numbers (kind Other) of the jump and the landing.
    static constexpr int kLandingSound = 0;
    static constexpr int kJumpSound = 3;
    static constexpr int kSecondJumpSound = 6;
    static constexpr int kJumpDust = 3;
    static constexpr int kGroundLanding = 2;
    static constexpr int kBranchLanding = 6;
    static constexpr float kHangStaminaRate = -0.5f;
    static constexpr float kSlideSpeed = -1;

    ControllerJump() : Behaviour(kUpdate | kFixedUpdate) {}

    int CurrentJump() const { return currentJump; }
    bool JumpAfterStackedWall() const { return jumpAfterStackedWall; }

    // The probes.
    bool Grounded();
    bool GroundedEffect();
    bool TouchingWall() const;
    bool isTouchingGround() const;
    bool CanJump() const;

    bool IsJumpAvaiable() const;
    // Exactly one jump is left.
    void InsertAdditionalJump();
    int GetAnimationJumpIndex() const;

    // The jump command.
    void OnJump();
    // A jump during a technique's automatic movement: no animation, effect or event.
    void ForceJump();
    // Release of the jump input.
    void OnStopJump();
    void Enable(bool enable) { SetEnabled(enable); }
    // Death.
    void Dispose();
    void EnableJumpEvent(bool enable) { jumpEventEnabled = enable; }
    void EnableClimbEvent(bool enable) { climbEventEnabled = enable; }
    void EnableBranchEvent(bool enable) { branchEventEnabled = enable; }

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    int JumpCount() const;
    bool Falling() const;
    const platform::GameObject* Caster() const;
    void PlaySound(int slot) const;
    void RequestEffect(int number, platform::Vector2 position, float direction) const;
    // "J" + 1 when `jump` is odd, + 2 when even.
    std::string JumpAnimationFor(int jump) const;

    void OnTouchingWall();
    void OnLeftWall();
    void StartSlide();
    void OnHangExhausted();
    void OnHangReleased();
    void OnLanding();
    // The ground probe reaches below the feet, so it finds the floor before the body rests on it:
    // a landing puts the fighter's feet (the probe's point) on the floor the probe found.
    void StandOnFloor();
    void OnLeavingGround();
};
