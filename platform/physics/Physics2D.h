#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody2D.h"

class b2Contact;
class b2Fixture;

namespace platform {

// The scene's physics world, a system of the engine: stepped in each fixed step with the
// authored gravity, then writes the bodies' positions to their objects and delivers the contacts
// after the physics-step callbacks. Scene loads destroy the scene's objects and with them their
// bodies, so the world holds only the active scene's (and kept objects').
//
// What a step costs follows what moves: static colliders (tiles, zones) are looked at only when
// their object's placement, layer or shape changes, trigger pairs come from Box2D's contacts, and
// a kinematic body whose object was moved a little is carried there by its velocity within the
// step instead of being put there (a jump further than a step's travel is still a jump).
class PhysicsWorld2D : public System, public TransformWatcher {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    // The running engine's world, made on first use.
    static PhysicsWorld2D& Require();

    Result<void> Configure(const PhysicsSettings2D& settings,
                           std::string_view source = "physics settings");
    const PhysicsLayers2D& Layers() const { return layers_; }
    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    // Trigger pairs overlapping now (tests, bench).
    size_t TriggerPairCount() const;

    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    void OnTransformChanged(Transform& transform) override;

    struct Impl;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Physics2D;

    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider, bool destroyed);
    // Puts the collider's fixture on the body it now moves with, at its current placement.
    void BuildFixture(Collider2D* collider);
    void DropFixture(Collider2D* collider);
    void ApplyMass(Rigidbody2D* body);
    // The body's fixtures meet by the rules of its new kind (a kinematic body's solid colliders
    // meet only dynamic bodies).
    void Refilter(Rigidbody2D* body);
    // Wakes the bodies whose colliders overlap the fixture or touched it, so that they see it
    // come or go.
    void WakeAround(b2Fixture* fixture);
    void MarkDirty(Collider2D* collider);
    void Doom(Collider2D* collider);
    void Doom(Rigidbody2D* body);
    void SyncBeforeStep(float dt);
    void SyncCollider(Collider2D* collider);
    void SyncAfterStep();
    void CollectTriggers();
    void Deliver();
    // Notes that the pair's enter goes out now; false when the pair has ended since.
    bool MarkEntered(uint64_t key);
    void Send(Collider2D* self, int kind, Collider2D* other, const Collision2D* collision);
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB);
    void OnContact(b2Contact* contact, bool begin);
    void OnPreSolve(b2Contact* contact);
    void AddCollision(b2Contact* contact);

    PhysicsLayers2D layers_;
    std::unique_ptr<Impl> impl_;
};

// One hit of a query. Read it in the frame it was made: the collider may be destroyed later.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    int layer = 0;
    Vector2 point{};
    Vector2 normal{};
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    Transform* GetTransform() const { return collider ? collider->transform : nullptr; }
    // The object's engine tag; empty without a hit.
    const std::string& Tag() const;
};

// Queries of the running engine's world. For all of them:
// - `layerMask` bit n selects layer n; 0 means the default query layers (every layer but
//   those the authored set-up leaves out).
// - Trigger colliders are seen like solid ones: hit boxes, zones and shots are triggers and the
//   game probes for them; the mask decides what is wanted.
// - A collider that already contains the start of a ray or overlaps the cast shape at its start
//   is hit at distance 0, with the start as the point and the normal against the direction.
// - A zero-length (or zero-direction) ray or cast hits nothing.
// - `caster`, when given, and everything under it, and every collider moving with its body, are
//   left out, so a fighter's probes never find the fighter.
// - Disabled colliders and those of inactive objects are not in the world.
class Physics2D {
public:
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask = 0, const GameObject* caster = nullptr);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, uint32_t layerMask = 0,
                                 const GameObject* caster = nullptr);
    // A box of `size`, turned by `angleDegrees`, swept from `origin`.
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angleDegrees, Vector2 direction,
                                float distance, uint32_t layerMask = 0,
                                const GameObject* caster = nullptr);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   uint32_t layerMask = 0, const GameObject* caster = nullptr);
    // The first collider found overlapping the shape, or none.
    static Collider2D* OverlapCircle(Vector2 point, float radius, uint32_t layerMask = 0,
                                     const GameObject* caster = nullptr);
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angleDegrees,
                                  uint32_t layerMask = 0, const GameObject* caster = nullptr);
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = 0,
                                    const GameObject* caster = nullptr);
};

}  // namespace platform
