#pragma once

// Shared by the physics room's sources only: the world's state over Box2D.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"

namespace platform {

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Reaches the colliders' private state for the world and the queries.
struct PhysicsAccess {
    static b2Fixture* Fixture(const Collider2D& c) { return c.fixture_; }
    static uint32_t Serial(const Collider2D& c) { return c.serial_; }
};

struct PhysicsWorld2D::Impl : b2ContactFilter, b2ContactListener {
    struct Pair {
        uint64_t key = 0;  // lower serial in the high half
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        // Its enter went out; only then does its end raise an exit.
        bool entered = false;
        // One side left the world (its exit went out then); dropped at the next step.
        bool gone = false;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    enum class Kind { Collision, Exit, Enter };
    struct Event {
        Kind kind;
        Handle<Collider2D> a, b;
        uint64_t key = 0;
        Vector2 point{}, normal{};  // collisions: normal from a to b
    };

    explicit Impl(PhysicsWorld2D& owner_) : owner(owner_), world(b2Vec2(0, -9.81f)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        return owner.ShouldCollide(fixtureA, fixtureB);
    }
    void BeginContact(b2Contact* contact) override { owner.OnBeginContact(contact); }

    PhysicsWorld2D& owner;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    uint32_t nextSerial = 1;
    std::vector<Pair> pairs;  // sorted by key
    // The keys of `pairs` with their halves swapped (higher serial in the high half), sorted:
    // with `pairs` itself, the pairs of one collider are found without a walk over all. Built
    // when a collider first leaves after a step, not at every step.
    std::vector<uint64_t> byHigher;
    bool byHigherStale = true;
    // The live pair of `key`, or none.
    Pair* FindPair(uint64_t key) {
        Pair probe;
        probe.key = key;
        auto at = std::lower_bound(pairs.begin(), pairs.end(), probe);
        return at != pairs.end() && at->key == key && !at->gone ? &*at : nullptr;
    }
    std::vector<Pair> found;
    std::vector<Event> events;
    std::vector<Event> delivering;
};

}  // namespace platform
