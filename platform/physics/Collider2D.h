#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class b2Body;
class b2Fixture;

namespace platform {

class PhysicsWorld2D;
class Rigidbody2D;

// A shape on an object. It moves with the nearest enabled Rigidbody2D on the object or above
// it; without one it is a static collider placed by its own transform (moving that transform
// moves it at the next fixed step). Offset and size follow the object's scale, so a flip by a
// negative x scale mirrors the offset. Switching it off (SetEnabled(false), the object going
// inactive) takes it out of the world at once; a destroyed one goes at the next fixed step or the
// end of the frame, whichever comes first.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // A trigger is passed through; it raises trigger enter and exit instead of collisions.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body it moves with, or none for a static collider.
    Rigidbody2D* AttachedRigidbody() const { return attached_; }
    // The object whose layer and tag contacts and queries report.
    int Layer() const;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDestroyRequested() override;
    void OnLayerChanged() override;

    // Shape changed: rebuilt at the next fixed step.
    void MarkChanged();

private:
    friend class PhysicsWorld2D;
    friend struct PhysicsAccess;

    PhysicsWorld2D* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    // A collider without a Rigidbody2D sits on one of the world's shared static bodies, placed
    // in world space; which one.
    b2Body* ownBody_ = nullptr;
    size_t host_ = 0;
    Rigidbody2D* attached_ = nullptr;
    uint32_t serial_ = 0;   // orders pairs and events, so runs repeat exactly
    size_t listIndex_ = 0;  // its place in the world's list, for removal in constant time
    size_t bodyIndex_ = 0;  // its place in its body's list
    int layerSeen_ = 0;
    // Its fixture's box in the world's query tree of `treeLayer_`, or -1.
    int32_t treeProxy_ = -1;
    int treeLayer_ = -1;
    // On a body: its place among the colliders on bodies in that tree, or SIZE_MAX.
    size_t treeMoverIndex_ = SIZE_MAX;
    bool changed_ = false;
    bool dirty_ = false;     // on the world's list of colliders to look at
    bool awaiting_ = false;  // waits for its body, which is being switched on
    bool doomed_ = false;    // destroyed; leaves the world at the next step
    bool watching_ = false;  // a static collider watches its transform
    // Placement of the shape in its body's frame when it was built.
    Vector2 builtCentre_{};
    Vector2 builtScale_{1, 1};
    float builtAngle_ = 0;
    Vector2 writtenPosition_{};  // static: where its transform was
    float writtenRotation_ = 0;
    Vector2 offset_{};
    bool isTrigger_ = false;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

private:
    friend class PhysicsWorld2D;
    Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    friend class PhysicsWorld2D;
    float radius_ = 0.5f;
};

// What a collision enter tells each side about the other.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    GameObject* gameObject = nullptr;     // the other collider's object
    Vector2 point{};
    // Points from the other collider towards this side.
    Vector2 normal{};
};

// Behaviours that implement this get the contacts of their object's colliders (and, on a body's
// object, of the colliders that move with it). The physics delivers them on the main loop after
// each fixed step (after the physics-step callbacks); the other collider is never none.
//   Trigger enter: a pair of colliders, one of them a trigger, starts to overlap; this includes
//   a collider switched on, moved by its transform, or put on a layer that meets the other.
//   Trigger exit: the pair stops overlapping, or one side changes to a layer that does not meet
//   the other. Switching a collider off raises the exit at once, inside that call; destroying it
//   raises it when the collider leaves the world (the destroyed side gets none). One exit per
//   pair, and only for a pair whose enter went out, so a later enter can follow.
//   Collision enter: two solid colliders, at least one on a dynamic body, begin to touch.
class ContactHandler2D {
public:
    virtual ~ContactHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
};

}  // namespace platform
