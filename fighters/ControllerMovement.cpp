/*
 * Turns a direction into horizontal velocity, written in each physics step while this object is on
 * the fixed-update list. DoMovement and ForceMovement set the direction and register; the stop
 * methods clear the velocity or make a grounded body kinematic, and deregister. registred mirrors
 * the list entry, so starts and stops can be repeated. ResumeFromHeldInput lets flight, wall and
 * landing code return to walking.
 */
#include "fighters/ControllerMovement.h"

#include <string>

#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerInstance.h"
#include "match/RPCS.h"

void ControllerMovement::DoMovement(int direction_, bool ignoreAnimation) {
    direction = direction_;
    if (!ignoreAnimation) UpdateAnimation();
    // Standing leaves the body kinematic, so it is released before it has to move.
    _instance->ControllerRigidbody()->SetKinematic(false);
    _instance->ControllerTransform()->Flip(direction);
    _instance->NetworkPlayer()->OnFlip(direction);
    Register();
}

void ControllerMovement::UpdateAnimation() {
    if (_instance->OnCombat) return;
    ControllerAnimation* animation = _instance->Animation();
    // Flight is tested before the ground, so a flying fighter keeps its flying animation even
    // while Grounded is set.
    if (_instance->fly) {
        animation->SyncedAnimation(_instance->ControllerFly()->FlyOnMovementAnimation);
    } else if (_instance->Grounded) {
        animation->SyncedAnimation(animation->RunAnimation());
    } else {
        animation->SyncedAnimation(
            "J" + std::to_string(_instance->ControllerJump()->GetAnimationJumpIndex()));
    }
}

// Unlike DoMovement it neither turns the fighter, tells the network nor changes the animation, and
// the caller chooses the kinematic state.
void ControllerMovement::ForceMovement(int direction_, bool setKinematic) {
    direction = direction_;
    _instance->ControllerRigidbody()->SetKinematic(setKinematic);
    Register();
}

// Does not register: the new direction affects velocity only if movement is already running.
void ControllerMovement::ForceDirection(int direction_) {
    direction = direction_;
    _instance->ControllerTransform()->Flip(direction);
    _instance->NetworkPlayer()->OnFlip(direction);
    OnChangeValue();
}

void ControllerMovement::StopMovement() {
    ExternalStop();
    // Repeated here because ExternalStop skips it while a wall hop is pending.
    if (_instance->Grounded) _instance->ControllerRigidbody()->ForceKinemactic();
    // Combat keeps its own animation, and ExternalStop has already set the one for flight.
    if (_instance->OnCombat || _instance->fly) return;
    ControllerAnimation* animation = _instance->Animation();
    if (_instance->Grounded) {
        animation->SyncedAnimation(animation->IdleAnimation());
    } else if (_instance->ControllerJump()->IsJumpAvaiable()) {
        animation->SyncedAnimation(
            "J" + std::to_string(_instance->ControllerJump()->GetAnimationJumpIndex()));
    } else {
        animation->SyncedAnimation("J2");
    }
}

void ControllerMovement::ExternalStop() {
    direction = 0;
    // A wall hop carries on: the landing ends it.
    const ::ControllerJump* jump = _instance->ControllerJump();
    if (!jump || !jump->JumpAfterStackedWall()) ForceStopMovement();
    if (_instance->fly)
        _instance->Animation()->SyncedAnimation(
            _instance->ControllerFly()->FlyWithoutMovementAnimation);
}

void ControllerMovement::ForceStopMovement() {
    DeRegisterMovement();
    if (_instance->Grounded) {
        _instance->ControllerRigidbody()->ForceKinemactic();
    } else {
        // In the air only the horizontal part is cleared, so a rise or fall continues.
        _instance->ControllerRigidbody()->ResetVelocityX();
    }
}

void ControllerMovement::DeRegisterMovement() {
    if (!registred) return;
    _instance->ControllerUpdate()->RemoveFixedUpdate(this);
    registred = false;
}

void ControllerMovement::DoFixedUpdate() {
    // Speed 5 with direction -1 gives -5. The vertical part is left to jumps and falling.
    _instance->ControllerRigidbody()->SetHorizontalVelocity(
        _instance->Attributes()->MovementSpeed() * static_cast<float>(direction));
}

// The joystick comes first, then right, then left, so right wins when both buttons are held. False
// means nothing is held and the caller must choose the resting animation.
bool ControllerMovement::ResumeFromHeldInput() {
    JoystickController* joystick = JoystickController::Instance();
    if (joystick && joystick->Pressed()) {
        DoMovement(joystick->GetDirection(), false);
    } else if (_instance->RightButtonPressed) {
        DoMovement(1, false);
    } else if (_instance->LeftButtonPressed) {
        DoMovement(-1, false);
    } else {
        return false;
    }
    return true;
}

void ControllerMovement::Register() {
    // Keeps a repeated start from inserting this object twice, as a stop removes it once.
    if (registred) return;
    _instance->ControllerUpdate()->InsertFixedUpdate(this);
    registred = true;
}
