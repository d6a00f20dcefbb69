#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class b2Body;

namespace platform {

class PhysicsWorld2D;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };
// `Force` acts over the next fixed step only (Δv = F·dt/m); `Impulse` changes the velocity at
// once (Δv = J/m).
enum class ForceMode2D : int { Force = 0, Impulse = 1 };

class Collider2D;

// The physics body of an object: its colliders (on the object and its children) move with it.
// A kinematic body moves only by its velocity: no gravity, no forces, no pushes, and it meets
// static and kinematic colliders' triggers as a dynamic body does. Writing the object's transform
// moves the body at the next fixed step: a kinematic one is carried there within the step when it
// is within a step's travel, anything else is put there.
class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    void SetVelocityX(float x);
    void SetVelocityY(float y);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Linear drag: the velocity decays by 1/(1 + drag·dt) per step.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    // Authored mass in kilograms; the colliders' areas do not change it. Must be above 0.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Ignored by kinematic and static bodies.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    Vector2 Position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDestroyRequested() override;

private:
    friend class PhysicsWorld2D;
    void ApplySettings();

    // What the walks before and after each step read comes first, together.
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    // Carried to where its object was moved within this step.
    bool carried_ = false;
    bool freezeRotation_ = false;
    bool doomed_ = false;  // destroyed; leaves the world at the next step
    // All its colliders are on its own object and were last found as built at `quietScale_`:
    // until a collider comes or goes, the walk before a step needs only the scale (a collider's
    // own changes are rebuilt from the world's dirty list).
    bool quiet_ = false;
    Vector2 quietScale_{};
    // Where the step last put the object; a different transform means someone moved it.
    Vector2 writtenPosition_{};
    float writtenRotation_ = 0;
    // Until the body exists; a kinematic body's own velocity always.
    Vector2 velocity_{};
    Vector2 carriedTo_{};
    // The colliders that move with it.
    std::vector<Collider2D*> colliders_;
    PhysicsWorld2D* world_ = nullptr;
    size_t listIndex_ = 0;
    float gravityScale_ = 1;
    float drag_ = 0;
    float mass_ = 1;
};

}  // namespace platform
