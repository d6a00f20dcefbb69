#pragma once

#include "fighters/IFixedUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackSlot.h"

class PlayerInstance;

// Walks the local fighter left and right: owns the walking direction, turns the fighter, picks
// the moving animation and, on every physics step while registered with the fighter's scheduler,
// sets the body's horizontal velocity from the movement-speed attribute. Every controller that
// ends an action resumes walking through it (`ResumeFromHeldInput`).
class ControllerMovement : public platform::Behaviour, public IFixedUpdate {
public:
    using OnChangeDirection = platform::CallbackSlot<>;

    PlayerInstance* _instance = nullptr;
    // -1 left, 0 standing, +1 right.
    int direction = 0;
    // On the fighter's physics-step list, which takes duplicates.
    bool registred = false;
    // Fired by ForceDirection; a technique's automatic movement listens while it runs.
    OnChangeDirection OnChangeValue;

    int Direction() const { return direction; }

    void DoMovement(int direction, bool ignoreAnimation);
    void UpdateAnimation();
    // A technique's automatic movement: no animation, no turn, nothing sent.
    void ForceMovement(int direction, bool setKinematic);
    void ForceDirection(int direction);
    // Release of the movement input.
    void StopMovement();
    void ExternalStop();
    void ForceStopMovement();
    // Leaves the physics-step list; the velocity stays as it is.
    void DeRegisterMovement();
    void DoFixedUpdate() override;
    void ClearEvents() { OnChangeValue = nullptr; }

    // What a controller that ends its action does: walk in the joystick's direction while it is
    // pressed, else towards a held direction button; false when there is no such input, so the
    // caller plays its own idle or air animation.
    bool ResumeFromHeldInput();

private:
    void Register();
};
