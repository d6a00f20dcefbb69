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
// authored gravity, then writes the bodies' positions to their objects, finds trigger overlaps
// and delivers the contacts after the physics-step callbacks. Scene loads destroy the scene's
// objects and with them their bodies, so the world holds only the active scene's (and kept
// objects').
class PhysicsWorld2D : public System {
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
    void SyncBeforeStep();
    void SyncAfterStep();
    void FindTriggerPairs();
    void Deliver();
    // Notes that the pair's enter goes out now; false when the pair has ended since.
    bool MarkEntered(uint64_t key);
    void Send(Collider2D* self, int kind, Collider2D* other, const Collision2D* collision);
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB);
    void OnBeginContact(b2Contact* contact);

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
