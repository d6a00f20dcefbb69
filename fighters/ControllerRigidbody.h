#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

enum class ForceMode : int;

namespace platform {
class Rigidbody2D;
}
class BasePlayerInstance;
struct DamageSettings;

enum class Axis : int { X = 0, Y = 1 };

// The fighter's 2D physics body, with its settings for flight and knock-back. `rb` is the body on
// the fighter's own object (set on the template).
class ControllerRigidbody : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
    platform::Rigidbody2D* rb = nullptr;

    platform::Rigidbody2D* RB() const { return rb; }

    void SetKinematic(bool kinematic);
    // Kinematic and still.
    void ForceKinemactic();
    void ResetVelocity();
    void ResetVelocityX();
    void ResetVelocityY();
    void SetHorizontalVelocity(float v);
    void SetVerticalVelocity(float v);
    void SetVelocity(float x, float y);
    // Replaces (does not add to) one component; other axes do nothing.
    void IncreaseVelocity(::Axis axis, float value);
    // Stops the body, then applies the force in its mode.
    void AddForce(platform::Vector2 force, ::ForceMode mode);
    // Knock-back: dynamic, stopped, then pushed against the facing by the settings' offset × force.
    void AddForce(const ::DamageSettings& settings);
    // Melee lunge: dynamic, an impulse towards the facing.
    void AddHorizontalForce(float force);
    // Flight: gravity 0 and drag 10; on the ground: gravity 2 and drag 0.
    void ConfigureOnFly(bool fly);
    void ConfigureGravity(float value);
    void ConfigureDrag(float value);

private:
    int Facing() const;
};
