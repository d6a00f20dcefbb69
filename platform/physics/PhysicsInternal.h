#pragma once

// Shared by the physics room's sources only: the world's state over Box2D.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/FetchAhead.h"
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
// A fixture's filter carries its collider's layer (the contact filter is the world's own, so
// Box2D reads none of it): most pairs Box2D finds are refused by layer without reading the
// colliders, which at a crowded step are cold.
inline b2Filter LayerFilter(int layer) {
    b2Filter filter;
    filter.categoryBits = static_cast<uint16>(layer);
    return filter;
}
inline int LayerOf(const b2Fixture& fixture) {
    return fixture.GetFilterData().categoryBits;
}

// Reaches the colliders' private state for the world and the queries.
struct PhysicsAccess {
    static b2Fixture* Fixture(const Collider2D& c) { return c.fixture_; }
    static uint32_t Serial(const Collider2D& c) { return c.serial_; }
    static int32_t& TreeProxy(Collider2D& c) { return c.treeProxy_; }
    static int& TreeLayer(Collider2D& c) { return c.treeLayer_; }
    static size_t& TreeMoverIndex(Collider2D& c) { return c.treeMoverIndex_; }
};

// Trigger pairs come from Box2D's own sensor contacts: their begin and end are noted as the
// listener hears them, and once the step's contacts are brought up to the step's end the notes
// are weighed against the pairs known so far, giving the step's enters and exits. Collisions
// come from the begin of solid contacts within the step, as Box2D finds them.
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
    // A sensor contact began or ended touching.
    struct Touch {
        uint64_t key = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool touching = false;
        size_t heard = 0;  // its place among the notes
    };
    enum class Kind { Collision, Exit, Enter };
    struct Event {
        Kind kind;
        Handle<Collider2D> a, b;
        uint64_t key = 0;
        Vector2 point{}, normal{};  // collisions: normal from a to b
    };
    // What the contact callbacks are heard in: the step itself, the look at its end, or a change
    // between steps (a fixture or body taken away).
    enum class Phase { Between, Step, AfterStep };

    explicit Impl(PhysicsWorld2D& owner_) : owner(owner_), world(b2Vec2(0, -9.81f)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        return owner.ShouldCollide(fixtureA, fixtureB);
    }
    void BeginContact(b2Contact* contact) override { owner.OnContact(contact, true); }
    void EndContact(b2Contact* contact) override { owner.OnContact(contact, false); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (!heldCollisions.empty()) owner.OnPreSolve(contact);
    }

    PhysicsWorld2D& owner;
    b2World world;
    Phase phase = Phase::Between;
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
    std::vector<Touch> touches;
    std::vector<Pair> merged;
    // Solid contacts that began touching in the look after a step: their collision is told when
    // the next step finds them still touching, as it would have found them begin.
    std::vector<b2Contact*> heldCollisions;
    // Colliders to look at before the next step: a new layer, shape or placement.
    std::vector<Collider2D*> dirty;
    // Colliders whose body was being switched on when they were: they join it when it comes.
    std::vector<Collider2D*> awaiting;
    // Colliders and bodies destroyed since the last step: they leave the world at the next step.
    std::vector<Collider2D*> doomed;
    std::vector<Rigidbody2D*> doomedBodies;
    // Static colliders share static bodies, a few dozen fixtures each, placed in world space:
    // Box2D goes through every body at every step, and a map of thousands of strips is then a
    // few hundred bodies; a fixture leaves its body in time bounded by the share.
    struct StaticHost {
        b2Body* body = nullptr;
        int fixtures = 0;
        bool roomy = false;  // listed in `roomyHosts`
    };
    static constexpr int kFixturesPerHost = 64;
    std::vector<StaticHost> hosts;
    std::vector<size_t> roomyHosts;
    std::vector<Transform*> walk;
    std::vector<Collider2D*> moving;
    std::vector<Event> events;
    std::vector<Event> delivering;

    // Queries look only into the trees of the layers they ask for: Box2D's own ray cast visits
    // every fixture on the line whatever its layer, and crowded shots would make each line cost
    // more. A fixture's box sits in the tree of its object's layer from its building to its
    // dropping; the boxes of bodies that moved are brought up to date by the first query of their
    // layer after a step, so a step costs nothing more.
    std::array<b2DynamicTree, PhysicsLayers2D::kCount> trees;
    // By tree: the colliders in it that are on bodies, the only ones that move by themselves;
    // bringing a tree up to date reads those and no others.
    std::array<std::vector<Collider2D*>, PhysicsLayers2D::kCount> treeMovers;
    uint32_t staleTrees = 0;  // by layer
    float stepSeconds = 0;
    void Plant(Collider2D* c);
    void Uproot(Collider2D* c);
    // Its box moves to the tree of its object's layer, when that changed.
    void Replant(Collider2D* c);
    void RefreshTrees(uint32_t layers);
    // The walks over every body read each body's part, its Box2D body, its transform and its
    // colliders: asked for a few bodies ahead (the part first, then what it points to).
    void FetchBodiesAhead(size_t at) const {
        if (at + 8 < bodies.size()) FetchAhead(bodies[at + 8]);
        if (at + 4 < bodies.size()) {
            const Rigidbody2D* rb = bodies[at + 4];
            FetchAhead(rb->body_);
            FetchAhead(rb->transform);
            if (!rb->quiet_ && !rb->colliders_.empty()) FetchAhead(rb->colliders_.front());
        }
    }
};

}  // namespace platform
