/*
 * Answers ray, line, sweep, overlap and point queries against the world's per-layer trees of
 * collider boxes. A public query first refuses unusable input, then builds a QueryFilter from the
 * layer mask and the caster, and lets the trees of the mask's layers propose fixtures whose boxes
 * are met. Exact shape tests then decide: rays and sweeps keep the nearest hit, overlaps the
 * collider with the lowest serial. Trees are refreshed on demand before they are read. Overlaps,
 * sweeps and point tests share one static candidate list, so one query must be done with it before
 * the next begins.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Rays and casts longer than this are cut to it (an "unbounded" ray).
constexpr float kLongest = 1.0e5f;

// Tag() returns a reference, so a hit without an object needs a string that outlives the call.
const std::string kNoTag;

// A query is made only of finite numbers, and a shape only of sizes above 0: Box2D asserts on a
// ray of no length, and a NaN or infinite bound matches every proxy of its tree.
bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Negative sizes pass, since the callers take the absolute value; very small ones are raised to
// b2_linearSlop later.
bool Extent(float v) {
    return std::isfinite(v) && v != 0;
}

// Which colliders a query may report.
struct QueryFilter {
    uint32_t mask = 0;
    const GameObject* caster = nullptr;

    // A mask of 0 is replaced by the default query mask here, so the walk over the trees and
    // Accepts work from the same resolved mask.
    QueryFilter(const PhysicsLayers2D& layers, uint32_t layerMask, const GameObject* who)
        : mask(layers.ResolveQueryMask(layerMask)), caster(who) {}

    bool Accepts(const Collider2D& c) const {
        // A collider whose destruction was requested can keep its place in the trees until the
        // next step clears it out.
        if (!c.IsAlive()) return false;
        int layer = c.gameObject->Layer();
        if (!((mask >> layer) & 1u)) return false;
        if (!caster) return true;
        if (c.gameObject == caster || c.transform->IsChildOf(&caster->transform)) return false;
        // A caster on a child object shares its body with colliders elsewhere on that body, and
        // these are skipped too. The null check matters: static colliders have no attached body,
        // so without it a caster with no body would match, and skip, every one of them.
        const Rigidbody2D* body = CasterBody();
        return !(body && c.AttachedRigidbody() == body);
    }

private:
    // Looked up at the first candidate: most queries (a beam's line through open air) meet none.
    const Rigidbody2D* CasterBody() const {
        if (!casterBodyFound_) {
            casterBody_ = caster->GetComponentInParent<Rigidbody2D>();
            casterBodyFound_ = true;
        }
        return casterBody_;
    }
    mutable const Rigidbody2D* casterBody_ = nullptr;
    // Kept apart from the pointer because null is a valid answer: the caster has no body, and the
    // search need not be repeated.
    mutable bool casterBodyFound_ = false;
};

// The collider must not be null; Cast and Raycast return an empty hit before calling this when
// nothing was found.
RaycastHit2D MakeHit(Collider2D* c, Vector2 point, Vector2 normal, float distance) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.gameObject = c->gameObject;
    hit.layer = c->gameObject->Layer();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

// Keeps the nearest accepted candidate; ties go to the older collider, so results repeat.
struct Nearest {
    Collider2D* collider = nullptr;
    float distance = std::numeric_limits<float>::infinity();
    Vector2 point{}, normal{};

    // The first finite distance beats the infinite start value. At equal distance the lower serial
    // wins: serials 7 and 4 both at 2.5 leave 4, in whichever order they are offered.
    void Offer(Collider2D* c, float d, Vector2 p, Vector2 n) {
        if (d < distance || (d == distance && collider &&
                             PhysicsAccess::Serial(*c) < PhysicsAccess::Serial(*collider))) {
            collider = c;
            distance = d;
            point = p;
            normal = n;
        }
    }
};

using Impl = PhysicsWorld2D::Impl;

// The cast relies on Plant, which stores the fixture as the user data of its proxy.
b2Fixture* FixtureAt(const b2DynamicTree& tree, int32_t proxy) {
    return static_cast<b2Fixture*>(tree.GetUserData(proxy));
}

// Collects the accepted fixtures whose boxes meet an area.
struct Gather {
    const QueryFilter* filter = nullptr;
    // Proxy numbers have meaning just within their own tree, so this must be set anew for each
    // tree that is queried.
    const b2DynamicTree* tree = nullptr;
    std::vector<b2Fixture*>* out = nullptr;
    bool QueryCallback(int32_t proxy) {
        b2Fixture* fixture = FixtureAt(*tree, proxy);
        if (filter->Accepts(*ColliderOf(fixture))) out->push_back(fixture);
        // True keeps the tree's search going; false would end it at this box.
        return true;
    }
};

struct RayNearest final : b2RayCastCallback {
    const QueryFilter* filter = nullptr;
    // Turns Box2D's fraction into a distance: 0.25 of a ray of length 8 is a hit at 2.
    float length = 0;
    Nearest nearest;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        // To Box2D, -1 means: ignore this fixture and go on with the ray as long as it was.
        if (!filter->Accepts(*c)) return -1;
        nearest.Offer(c, fraction * length, FromB2(point), FromB2(normal));
        // Cuts the ray at this hit, so fixtures farther away are no longer offered.
        return fraction;
    }
};

// The query trees of the mask's layers, brought up to date.
template <typename Visit>
void ForEachTree(Impl& impl, const QueryFilter& filter, Visit&& visit) {
    // Boxes of colliders on bodies go out of date with each step; reading the trees before this
    // call could miss colliders that have moved.
    impl.RefreshTrees(filter.mask);
    // Clearing the lowest set bit each time goes through the layers in rising order: mask 36
    // visits trees 2 and 5. A visitor that returns false ends the walk.
    for (uint32_t bits = filter.mask; bits != 0; bits &= bits - 1)
        if (!visit(impl.trees[std::countr_zero(bits)])) return;
}

// Passes a ray's fixtures on as Box2D's world ray cast does, with the nearest hit so far
// shortening the ray for the trees that follow.
struct RayWalk {
    RayNearest* ray = nullptr;
    const b2DynamicTree* tree = nullptr;
    float reach = 1;  // of the whole ray; 0 stops every tree
    float RayCastCallback(const b2RayCastInput& input, int32_t proxy) {
        b2Fixture* fixture = FixtureAt(*tree, proxy);
        b2RayCastOutput output;
        // A box was met but not the shape inside it: the unchanged limit lets the ray go on.
        if (!fixture->RayCast(&output, input, 0)) return input.maxFraction;
        float fraction = output.fraction;
        // The fraction counts along the whole ray from p1 to p2, even when an earlier hit has
        // shortened the search.
        b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        float clip = ray->ReportFixture(fixture, point, output.normal, fraction);
        // The test for 0 or more leaves out the -1 of a refused fixture, which must not shorten
        // the ray.
        if (clip >= 0 && clip < reach) reach = clip;
        return clip;
    }
};

void CastRay(Impl& impl, RayNearest& ray, b2Vec2 from, b2Vec2 to) {
    RayWalk walk;
    walk.ray = &ray;
    ForEachTree(impl, *ray.filter, [&](const b2DynamicTree& tree) {
        b2RayCastInput input;
        input.p1 = from;
        input.p2 = to;
        // A hit at 0.4 in one layer's tree leaves the next tree just the first 40 percent of the
        // ray to search.
        input.maxFraction = walk.reach;
        walk.tree = &tree;
        tree.RayCast(&walk, input);
        // A reach of 0 is a hit at the very start, and no other tree can hold a nearer one.
        return walk.reach > 0;
    });
}

// The accepted fixtures whose boxes meet `area`, in a list reused by every query.
std::vector<b2Fixture*>& Candidates(Impl& impl, const QueryFilter& filter, const b2AABB& area) {
    // The returned reference is to this one list: the next call empties it, so callers must not
    // hold it across queries or run queries on several threads. Clearing keeps the capacity.
    static std::vector<b2Fixture*> scratch;
    scratch.clear();
    Gather gather;
    gather.filter = &filter;
    gather.out = &scratch;
    ForEachTree(impl, filter, [&](const b2DynamicTree& tree) {
        gather.tree = &tree;
        tree.Query(&gather, area);
        return true;
    });
    return scratch;
}

// Null for an empty list. Choosing by serial keeps the answer independent of the order in which
// the trees report their boxes.
Collider2D* OldestOf(const std::vector<b2Fixture*>& fixtures) {
    Collider2D* best = nullptr;
    for (b2Fixture* f : fixtures) {
        Collider2D* c = ColliderOf(f);
        if (!best || PhysicsAccess::Serial(*c) < PhysicsAccess::Serial(*best)) best = c;
    }
    return best;
}

b2AABB Around(const b2Shape& shape, const b2Transform& at) {
    b2AABB box;
    shape.ComputeAABB(&box, at, 0);
    return box;
}

// The first collider overlapping `shape` placed at `at`.
Collider2D* Overlap(Impl& impl, const QueryFilter& filter, const b2Shape& shape,
                    const b2Transform& at) {
    auto& candidates = Candidates(impl, filter, Around(shape, at));
    // Meeting boxes do not mean meeting shapes, for instance near the corner of a turned box, so
    // the shapes themselves are tested here.
    std::erase_if(candidates, [&](b2Fixture* f) {
        return !b2TestOverlap(&shape, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform());
    });
    return OldestOf(candidates);
}

// Sweeps `shape` from `at` along `direction` (unit) for `distance`.
RaycastHit2D Cast(Impl& impl, const QueryFilter& filter, const b2Shape& shape,
                  const b2Transform& at, Vector2 direction, float distance) {
    // Written as a negation so that a NaN distance is refused as well.
    if (!(distance > 0) || !Finite(direction) || direction.SqrMagnitude() == 0) return {};
    // Also turns an infinite distance into a finite one before it is multiplied into the travel.
    distance = std::min(distance, kLongest);
    b2Vec2 travel = ToB2(direction * distance);
    b2Transform end(at.p + travel, at.q);
    // Far from the origin a short sweep can vanish in the floats' precision.
    if (FromB2(end.p) == FromB2(at.p)) return {};
    b2AABB box = Around(shape, at);
    // The shape does not turn on its way, so the box around both ends covers the whole sweep: a
    // circle of radius 1 going from x = 0 to 10 gives -1 to 11. What a diagonal sweep takes in
    // beyond its path is sorted out below.
    box.Combine(Around(shape, end));
    auto& candidates = Candidates(impl, filter, box);

    Nearest nearest;
    Vector2 origin = FromB2(at.p);
    for (b2Fixture* f : candidates) {
        Collider2D* c = ColliderOf(f);
        const b2Transform& xf = f->GetBody()->GetTransform();
        // Tested first because b2ShapeCast reports no hit for shapes that overlap at the start.
        // Such a collider counts as hit at distance 0, with the normal facing back along the
        // travel, as Raycast does for a ray that starts inside.
        if (b2TestOverlap(&shape, 0, f->GetShape(), 0, at, xf)) {
            nearest.Offer(c, 0, origin, -direction);
            continue;
        }
        b2ShapeCastInput input;
        // A is the collider, held still, and B the moving shape, so lambda is the part of the
        // travel done at contact: 0.25 of a distance of 8 gives 2.
        input.proxyA.Set(f->GetShape(), 0);
        input.proxyB.Set(&shape, 0);
        input.transformA = xf;
        input.transformB = at;
        input.translationB = travel;
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input)) continue;
        if (output.lambda < 0 || output.lambda > 1) continue;
        Vector2 normal = FromB2(output.normal);
        // The reported normal must face against the sweep: travelling along (1, 0), a normal of
        // (1, 0) has a dot product of 1 and becomes (-1, 0).
        if (normal.x * direction.x + normal.y * direction.y > 0) normal = -normal;
        nearest.Offer(c, output.lambda * distance, FromB2(output.point), normal);
    }
    if (!nearest.collider) return {};
    return MakeHit(nearest.collider, nearest.point, nearest.normal, nearest.distance);
}

// The oldest accepted collider that contains the point.
Collider2D* Containing(Impl& impl, const QueryFilter& filter, Vector2 point) {
    b2AABB at;
    // The small margin just gives the tree an area to search; TestPoint below decides by the exact
    // point.
    at.lowerBound = ToB2(point) - b2Vec2(b2_linearSlop, b2_linearSlop);
    at.upperBound = ToB2(point) + b2Vec2(b2_linearSlop, b2_linearSlop);
    auto& candidates = Candidates(impl, filter, at);
    std::erase_if(candidates, [&](b2Fixture* f) { return !f->TestPoint(ToB2(point)); });
    return OldestOf(candidates);
}

// A query box; a side below the smallest Box2D allows is raised to it.
b2PolygonShape QueryBox(Vector2 size) {
    b2PolygonShape box;
    // SetAsBox takes half sizes: a size of (2, -4) becomes 1 and 2.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    return box;
}

bool UsableBox(Vector2 point, Vector2 size, float angleDegrees) {
    return Finite(point) && Extent(size.x) && Extent(size.y) && Finite(angleDegrees);
}

bool UsableCircle(Vector2 point, float radius) {
    return Finite(point) && Extent(radius);
}

b2Transform Placed(Vector2 point, float angleDegrees) {
    return b2Transform(ToB2(point), b2Rot(angleDegrees * kDegToRad));
}

}  // namespace

// The tag is read from the object at the time of this call, while `layer` was stored when the hit
// was made.
const std::string& RaycastHit2D::Tag() const {
    return gameObject ? gameObject->Tag() : kNoTag;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask, const GameObject* caster) {
    if (!Finite(origin) || !Finite(direction)) return {};
    Vector2 d = direction.Normalized();
    // A direction too short to normalise ends here, as does a distance that is zero, negative or
    // NaN.
    if (!(distance > 0) || d.SqrMagnitude() == 0) return {};
    distance = std::min(distance, kLongest);
    // Far from the origin a short ray can vanish in the floats' precision.
    if (origin + d * distance == origin) return {};
    // Adds the world to the engine if there is none yet; refused input returns before this point.
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    Impl& impl = *physics.impl_;
    QueryFilter filter(physics.Layers(), layerMask, caster);

    // A ray that starts inside a collider hits it at once.
    if (Collider2D* inside = Containing(impl, filter, origin))
        return MakeHit(inside, origin, -d, 0);

    RayNearest ray;
    ray.filter = &filter;
    // Must be the same distance that sets the ray's end below, or fractions would turn into wrong
    // distances.
    ray.length = distance;
    CastRay(impl, ray, ToB2(origin), ToB2(origin + d * distance));
    if (!ray.nearest.collider) return {};
    return MakeHit(ray.nearest.collider, ray.nearest.point, ray.nearest.normal,
                   ray.nearest.distance);
}

// From (0, 0) to (3, 4) this is a ray of length 5. Equal points give no direction and so an empty
// hit, even inside a collider; OverlapPoint serves that case.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, uint32_t layerMask,
                                 const GameObject* caster) {
    Vector2 delta = end - start;
    return Raycast(start, delta, delta.Magnitude(), layerMask, caster);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angleDegrees, Vector2 direction,
                                float distance, uint32_t layerMask, const GameObject* caster) {
    if (!UsableBox(origin, size, angleDegrees)) return {};
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    QueryFilter filter(physics.Layers(), layerMask, caster);
    b2PolygonShape box = QueryBox(size);
    // Cast expects a unit direction, so that `distance` is in world units; it also checks both
    // values itself.
    return Cast(*physics.impl_, filter, box, Placed(origin, angleDegrees), direction.Normalized(),
                distance);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   uint32_t layerMask, const GameObject* caster) {
    if (!UsableCircle(origin, radius)) return {};
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    QueryFilter filter(physics.Layers(), layerMask, caster);
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), b2_linearSlop);
    // A circle centred on its own origin looks the same at any angle, so 0 will do.
    return Cast(*physics.impl_, filter, circle, Placed(origin, 0), direction.Normalized(),
                distance);
}

// Returns the oldest overlapping collider, not the nearest to the centre, or null when there is
// none.
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask,
                                     const GameObject* caster) {
    if (!UsableCircle(point, radius)) return nullptr;
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    QueryFilter filter(physics.Layers(), layerMask, caster);
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), b2_linearSlop);
    return Overlap(*physics.impl_, filter, circle, Placed(point, 0));
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angleDegrees,
                                  uint32_t layerMask, const GameObject* caster) {
    if (!UsableBox(point, size, angleDegrees)) return nullptr;
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    QueryFilter filter(physics.Layers(), layerMask, caster);
    b2PolygonShape box = QueryBox(size);
    // The angle goes into both the candidate search and the exact test, so a turned box is matched
    // as turned.
    return Overlap(*physics.impl_, filter, box, Placed(point, angleDegrees));
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask, const GameObject* caster) {
    if (!Finite(point)) return nullptr;
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    // The temporary filter lives until the end of this statement, and Containing keeps no
    // reference to it.
    return Containing(*physics.impl_, QueryFilter(physics.Layers(), layerMask, caster), point);
}

}  // namespace platform
