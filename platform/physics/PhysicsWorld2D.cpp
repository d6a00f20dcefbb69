#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A kinematic body is a Box2D dynamic body without gravity that keeps its own velocity: Box2D
// makes no contacts between a kinematic body and static or kinematic ones, and a kinematic body
// must meet static zones and other kinematic bodies' triggers. This mass makes it all but
// immovable for the dynamic bodies its solid colliders meet; its velocity is put back after each
// step, so what is left of a push does not last.
constexpr float kKinematicMass = 1.0e6f;
// The farthest a kinematic body is carried within one step toward where its object was moved;
// further is a jump. Below Box2D's limit of 2 units a step.
constexpr float kFarthestCarry = 1.0f;

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

b2BodyType BodyTypeOf(RigidbodyType2D type) {
    return type == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
}

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

bool OnDynamicBody(const Collider2D& c) {
    const Rigidbody2D* body = c.AttachedRigidbody();
    return body && body->BodyType() == RigidbodyType2D::Dynamic;
}

// Takes `item` out of `list`, where it is at most once; order is kept.
template <class T>
void Unlist(std::vector<T*>& list, T* item) {
    auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end()) list.erase(at);
}

// Takes `item` out of `list` in constant time, the last taking its place; `place` reaches where
// an item keeps its place in the list (left as it was for `item`). Nothing when it is not there.
template <class T, class Place>
void TakeOut(std::vector<T*>& list, T* item, Place place) {
    const size_t at = std::invoke(place, *item);
    if (at >= list.size() || list[at] != item) return;
    T* last = list.back();
    list[at] = last;
    std::invoke(place, *last) = at;
    list.pop_back();
}

}  // namespace

// ---- the world ---------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>(*this)) {
    impl_->bodies.reserve(64);
    impl_->colliders.reserve(256);
    // A step's contact events pass between these two: sized for a crowded step, so that a new
    // busiest step in a warm match finds room.
    impl_->events.reserve(1024);
    impl_->delivering.reserve(1024);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Parts that outlive the world (they should not) must not reach it.
    impl_->phase = Impl::Phase::Between;
    for (Rigidbody2D* body : impl_->bodies) {
        body->world_ = nullptr;
        body->body_ = nullptr;
        body->colliders_.clear();
        body->quiet_ = false;
    }
    for (Collider2D* c : impl_->colliders) {
        if (c->watching_) c->transform->RemoveWatch();
        c->watching_ = false;
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
    }
}

PhysicsWorld2D& PhysicsWorld2D::Require() {
    return *Engine::Require().GetOrAddSystem<PhysicsWorld2D>();
}

Result<void> PhysicsWorld2D::Configure(const PhysicsSettings2D& settings, std::string_view source) {
    auto layers = PhysicsLayers2D::FromSettings(settings, source);
    if (!layers) return Error{layers.ErrorMessage()};
    layers_ = layers.Value();
    SetGravity(settings.gravity);
    for (Collider2D* c : impl_->colliders)
        if (c->fixture_) c->fixture_->Refilter();
    return {};
}

Vector2 PhysicsWorld2D::Gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

size_t PhysicsWorld2D::TriggerPairCount() const {
    return static_cast<size_t>(std::count_if(impl_->pairs.begin(), impl_->pairs.end(),
                                             [](const Impl::Pair& p) { return !p.gone; }));
}

void PhysicsWorld2D::FixedStep(float dt) {
    SyncBeforeStep(dt);
    impl_->phase = Impl::Phase::Step;
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    // Contacts are brought up to the step's end, so that triggers overlap where the bodies are
    // now; the next step finds them as they are.
    impl_->phase = Impl::Phase::AfterStep;
    const_cast<b2ContactManager&>(impl_->world.GetContactManager()).Collide();
    impl_->phase = Impl::Phase::Between;
    SyncAfterStep();
    CollectTriggers();
    impl_->staleTrees = ~0u;
    impl_->stepSeconds = dt;
}

void PhysicsWorld2D::AfterFixedStep() {
    Deliver();
}

void PhysicsWorld2D::OnTransformChanged(Transform& transform) {
    for (const auto& b : transform.gameObject->Behaviours())
        if (auto* c = dynamic_cast<Collider2D*>(b.get()); c && c->watching_ && c->world_ == this)
            MarkDirty(c);
}

// ---- query trees -------------------------------------------------------------------------------

namespace {
bool Numbered(int layer) {
    return layer >= 0 && layer < PhysicsLayers2D::kCount;
}
}  // namespace

void PhysicsWorld2D::Impl::Plant(Collider2D* c) {
    b2Fixture* fixture = PhysicsAccess::Fixture(*c);
    int layer = c->gameObject->Layer();
    if (!fixture || !Numbered(layer)) return;
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
    PhysicsAccess::TreeProxy(*c) = trees[layer].CreateProxy(box, fixture);
    PhysicsAccess::TreeLayer(*c) = layer;
    if (c->AttachedRigidbody()) {
        PhysicsAccess::TreeMoverIndex(*c) = treeMovers[layer].size();
        treeMovers[layer].push_back(c);
    }
}

void PhysicsWorld2D::Impl::Uproot(Collider2D* c) {
    int32_t& proxy = PhysicsAccess::TreeProxy(*c);
    if (proxy < 0) return;
    const int layer = PhysicsAccess::TreeLayer(*c);
    trees[layer].DestroyProxy(proxy);
    proxy = -1;
    PhysicsAccess::TreeLayer(*c) = -1;
    TakeOut(treeMovers[layer], c, PhysicsAccess::TreeMoverIndex);
    PhysicsAccess::TreeMoverIndex(*c) = SIZE_MAX;
}

void PhysicsWorld2D::Impl::Replant(Collider2D* c) {
    if (PhysicsAccess::TreeLayer(*c) == c->gameObject->Layer()) return;
    Uproot(c);
    Plant(c);
}

void PhysicsWorld2D::Impl::RefreshTrees(uint32_t layers) {
    // Trees no query asks for stay stale: beams look for fighters, not for the shots around them.
    uint32_t due = staleTrees & layers;
    if (!due) return;
    staleTrees &= ~due;
    // Static colliders are planted anew whenever they move; only bodies move by themselves.
    for (uint32_t bits = due; bits != 0; bits &= bits - 1) {
        const int layer = std::countr_zero(bits);
        const auto& movers = treeMovers[layer];
        for (size_t i = 0; i < movers.size(); ++i) {
            if (i + 4 < movers.size()) FetchAhead(PhysicsAccess::Fixture(*movers[i + 4]));
            Collider2D* c = movers[i];
            b2Fixture* fixture = PhysicsAccess::Fixture(*c);
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
            // Stretched along its travel, a moving box stays in place for a few steps.
            b2Vec2 travel = stepSeconds * fixture->GetBody()->GetLinearVelocity();
            trees[layer].MoveProxy(PhysicsAccess::TreeProxy(*c), box, travel);
        }
    }
}

void PhysicsWorld2D::MarkDirty(Collider2D* c) {
    if (c->dirty_) return;
    c->dirty_ = true;
    impl_->dirty.push_back(c);
}

void PhysicsWorld2D::Doom(Collider2D* c) {
    if (c->doomed_) return;
    c->doomed_ = true;
    impl_->doomed.push_back(c);
}

void PhysicsWorld2D::Doom(Rigidbody2D* rb) {
    if (rb->doomed_) return;
    rb->doomed_ = true;
    impl_->doomedBodies.push_back(rb);
}

// ---- bodies ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    const bool kinematic = rb->type_ == RigidbodyType2D::Kinematic;
    b2BodyDef def;
    def.type = BodyTypeOf(rb->type_);
    Vector2 position = Flat(rb->transform->Position());
    float rotation = rb->transform->RotationZ();
    def.position = ToB2(position);
    def.angle = rotation * kDegToRad;
    def.linearVelocity = ToB2(rb->velocity_);
    def.gravityScale = kinematic ? 0 : rb->gravityScale_;
    def.linearDamping = kinematic ? 0 : rb->drag_;
    def.fixedRotation = kinematic || rb->freezeRotation_;
    def.bullet = false;
    rb->body_ = impl_->world.CreateBody(&def);
    rb->world_ = this;
    rb->writtenPosition_ = position;
    rb->writtenRotation_ = rotation;
    rb->carried_ = false;
    rb->listIndex_ = impl_->bodies.size();
    impl_->bodies.push_back(rb);
    // Colliders at and below it that were static, on a body further up or waiting for this one
    // now move with it. Found in its own subtree, not among every collider of the world: pooled
    // shots switch their bodies on at every launch. A child with a body of its own keeps its
    // colliders.
    auto& walk = impl_->walk;
    walk.clear();
    walk.push_back(rb->transform);
    while (!walk.empty()) {
        Transform* t = walk.back();
        walk.pop_back();
        GameObject* object = t->gameObject;
        bool ownBody = false;
        for (const auto& b : object->Behaviours()) {
            if (!b->IsAlive()) continue;
            if (t != rb->transform && dynamic_cast<Rigidbody2D*>(b.get())) {
                ownBody = true;
                break;
            }
        }
        if (ownBody) continue;
        for (size_t i = 0; i < object->Behaviours().size(); ++i) {
            auto* c = dynamic_cast<Collider2D*>(object->Behaviours()[i].get());
            if (!c || c->world_ != this || c->attached_ == rb) continue;
            if (c->awaiting_) {
                c->awaiting_ = false;
                Unlist(impl_->awaiting, c);
            }
            DropFixture(c);
            BuildFixture(c);
        }
        for (int i = 0; i < t->ChildCount(); ++i) walk.push_back(t->GetChild(i));
    }
    ApplyMass(rb);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    if (rb->doomed_) {
        rb->doomed_ = false;
        Unlist(impl_->doomedBodies, rb);
    }
    b2Body* body = rb->body_;
    if (!body) return;
    if (rb->type_ != RigidbodyType2D::Kinematic) rb->velocity_ = FromB2(body->GetLinearVelocity());
    TakeOut(impl_->bodies, rb, &Rigidbody2D::listIndex_);
    // Its colliders fall back to a body further up or to their own static body; those going
    // with it (switched off in the same pass) wait until they have gone.
    auto& moving = impl_->moving;
    moving.clear();
    moving.swap(rb->colliders_);
    rb->quiet_ = false;
    for (Collider2D* c : moving) {
        c->attached_ = nullptr;  // off its list already
        DropFixture(c);
    }
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    impl_->world.DestroyBody(body);
    for (Collider2D* c : moving) {
        if (c->world_ != this || c->fixture_) continue;
        if (c->IsActiveAndEnabled()) {
            BuildFixture(c);
        } else if (!c->awaiting_) {
            c->awaiting_ = true;
            impl_->awaiting.push_back(c);
        }
    }
    moving.clear();
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    if (rb->type_ == RigidbodyType2D::Kinematic) {
        data.mass = kKinematicMass;
        data.I = 0;
    } else {
        float scale = data.mass > 0 ? rb->mass_ / data.mass : 0;
        data.I *= scale;
        data.mass = rb->mass_;
    }
    body->SetMassData(&data);
}

void PhysicsWorld2D::Refilter(Rigidbody2D* rb) {
    for (Collider2D* c : rb->colliders_)
        if (c->fixture_) c->fixture_->Refilter();
}

void PhysicsWorld2D::WakeAround(b2Fixture* fixture) {
    // Those it touched (it may have left them) and those where it is now.
    for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge; edge = edge->next)
        if (edge->contact->GetFixtureA() == fixture || edge->contact->GetFixtureB() == fixture)
            if (edge->other->GetType() != b2_staticBody) edge->other->SetAwake(true);
    struct Wake final : b2QueryCallback {
        b2Fixture* self = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            if (other != self && other->GetBody()->GetType() != b2_staticBody)
                other->GetBody()->SetAwake(true);
            return true;
        }
    } wake;
    wake.self = fixture;
    impl_->world.QueryAABB(&wake, fixture->GetAABB(0));
}

// ---- colliders ---------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    c->world_ = this;
    if (c->serial_ == 0) c->serial_ = impl_->nextSerial++;
    c->layerSeen_ = c->gameObject->Layer();
    c->listIndex_ = impl_->colliders.size();
    impl_->colliders.push_back(c);
    // Its body is being switched on in the same pass (a pooled shot's activation): the body
    // takes it when it comes, rather than a static body first and the body's next.
    Rigidbody2D* rb = c->gameObject->GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->body_ && rb->IsActiveAndEnabled()) {
        c->awaiting_ = true;
        impl_->awaiting.push_back(c);
        return;
    }
    BuildFixture(c);
}

void PhysicsWorld2D::BuildFixture(Collider2D* c) {
    Rigidbody2D* rb = c->gameObject->GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->body_) rb = nullptr;
    c->attached_ = rb;
    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
        c->bodyIndex_ = rb->colliders_.size();
        rb->colliders_.push_back(c);
        rb->quiet_ = false;
    } else {
        auto& hosts = impl_->hosts;
        auto& roomy = impl_->roomyHosts;
        if (roomy.empty()) {
            b2BodyDef def;
            def.type = b2_staticBody;
            hosts.push_back({impl_->world.CreateBody(&def), 0, true});
            roomy.push_back(hosts.size() - 1);
        }
        c->host_ = roomy.back();
        Impl::StaticHost& host = hosts[c->host_];
        if (++host.fixtures == Impl::kFixturesPerHost) {
            host.roomy = false;
            roomy.pop_back();
        }
        c->ownBody_ = host.body;
        c->writtenPosition_ = Flat(c->transform->Position());
        c->writtenRotation_ = c->transform->RotationZ();
        body = c->ownBody_;
        if (!c->watching_) {
            c->transform->AddWatch(this);
            c->watching_ = true;
        }
    }

    // The shape in the body's frame (the world's for a static collider): offset and size
    // through the object's scale and turn.
    Transform* frame = rb ? rb->transform : nullptr;
    Vector2 framePosition = frame ? Flat(frame->Position()) : Vector2{};
    float frameRotation = frame ? frame->RotationZ() : 0;
    float frameRadians = frameRotation * kDegToRad;
    Vector2 centre = Flat(c->transform->TransformPoint(Vector3(c->offset_)));
    Vector3 lossy = c->transform->LossyScale();
    Vector2 scale{std::fabs(lossy.x), std::fabs(lossy.y)};
    float angle = (c->transform->RotationZ() - frameRotation) * kDegToRad;
    Vector2 local = Rotate(centre - framePosition, -frameRadians);
    c->builtCentre_ = local;
    c->builtScale_ = scale;
    c->builtAngle_ = angle;
    c->changed_ = false;

    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape* shape = nullptr;
    if (auto* b = dynamic_cast<BoxCollider2D*>(c)) {
        float hx = std::max(b->size_.x * scale.x * 0.5f, b2_linearSlop);
        float hy = std::max(b->size_.y * scale.y * 0.5f, b2_linearSlop);
        box.SetAsBox(hx, hy, ToB2(local), angle);
        shape = &box;
    } else if (auto* r = dynamic_cast<CircleCollider2D*>(c)) {
        circle.m_p = ToB2(local);
        circle.m_radius = std::max(r->radius_ * std::max(scale.x, scale.y), b2_linearSlop);
        shape = &circle;
    } else {
        return;
    }
    b2FixtureDef def;
    def.shape = shape;
    def.isSensor = c->isTrigger_;
    def.filter = LayerFilter(c->layerSeen_);
    def.density = 1;
    // No friction: fighters slide along walls instead of sticking to them.
    def.friction = 0;
    def.restitution = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = body->CreateFixture(&def);
    impl_->Plant(c);
    if (rb) {
        ApplyMass(rb);
        // A sleeping body would not look at its new fixture's contacts.
        body->SetAwake(true);
    } else {
        WakeAround(c->fixture_);
    }
}

void PhysicsWorld2D::DropFixture(Collider2D* c) {
    Rigidbody2D* rb = c->attached_;
    if (rb) {
        TakeOut(rb->colliders_, c, &Collider2D::bodyIndex_);
        rb->quiet_ = false;
    }
    if (c->fixture_) {
        impl_->Uproot(c);
        b2Body* body = c->fixture_->GetBody();
        body->DestroyFixture(c->fixture_);
        c->fixture_ = nullptr;
        if (rb && rb->body_ == body) ApplyMass(rb);
    }
    if (c->ownBody_) {
        Impl::StaticHost& host = impl_->hosts[c->host_];
        --host.fixtures;
        if (!host.roomy) {
            host.roomy = true;
            impl_->roomyHosts.push_back(c->host_);
        }
        c->ownBody_ = nullptr;
    }
    if (c->watching_) {
        c->transform->RemoveWatch();
        c->watching_ = false;
    }
    c->attached_ = nullptr;
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c, bool destroyed) {
    DropFixture(c);
    // The last one takes its place: thousands of colliders leaving at once (a scene unloading)
    // cost each the same.
    TakeOut(impl_->colliders, c, &Collider2D::listIndex_);
    if (c->dirty_) {
        c->dirty_ = false;
        Unlist(impl_->dirty, c);
    }
    if (c->awaiting_) {
        c->awaiting_ = false;
        Unlist(impl_->awaiting, c);
    }
    if (c->doomed_) {
        c->doomed_ = false;
        Unlist(impl_->doomed, c);
    }
    c->world_ = nullptr;
    // Its pairs end now, each with one exit, so that switching it on again raises new enters.
    // Few partners as a rule (a shot released on its hit): those go on the stack.
    constexpr size_t kFew = 8;
    std::array<Collider2D*, kFew> few{};
    size_t fewCount = 0;
    std::vector<Collider2D*> more;
    auto end = [&](Impl::Pair& pair) {
        if (pair.gone) return;
        pair.gone = true;
        if (!pair.entered) return;
        Collider2D* partner = pair.a == c ? pair.b : pair.a;
        if (fewCount < kFew)
            few[fewCount++] = partner;
        else
            more.push_back(partner);
    };
    const uint64_t serial = c->serial_;
    auto& pairs = impl_->pairs;
    Impl::Pair probe;
    probe.key = serial << 32;
    for (auto at = std::lower_bound(pairs.begin(), pairs.end(), probe);
         at != pairs.end() && (at->key >> 32) == serial; ++at)
        end(*at);
    auto& byHigher = impl_->byHigher;
    if (impl_->byHigherStale) {
        byHigher.clear();
        for (const Impl::Pair& pair : pairs)
            byHigher.push_back((pair.key << 32) | (pair.key >> 32));
        std::sort(byHigher.begin(), byHigher.end());
        impl_->byHigherStale = false;
    }
    for (auto at = std::lower_bound(byHigher.begin(), byHigher.end(), serial << 32);
         at != byHigher.end() && (*at >> 32) == serial; ++at)
        if (Impl::Pair* pair = impl_->FindPair(((*at & 0xffffffffu) << 32) | serial)) end(*pair);
    Handle<Collider2D> self(c);
    auto exit = [&](Collider2D* other) {
        Handle<Collider2D> partner(other);
        if (partner) Send(other, static_cast<int>(Impl::Kind::Exit), c, nullptr);
        if (!destroyed && self && partner)
            Send(c, static_cast<int>(Impl::Kind::Exit), other, nullptr);
    };
    for (size_t i = 0; i < fewCount; ++i) exit(few[i]);
    for (Collider2D* other : more) exit(other);
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsWorld2D::SyncBeforeStep(float dt) {
    // Parts destroyed this frame are gone for the physics at once, not at the end of the frame:
    // bodies from the last listed to the first (a body leaving gives its place to the last).
    auto& doomedBodies = impl_->doomedBodies;
    std::sort(
        doomedBodies.begin(), doomedBodies.end(),
        [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->listIndex_ > b->listIndex_; });
    for (Rigidbody2D* rb : doomedBodies) rb->doomed_ = false;
    for (Rigidbody2D* rb : doomedBodies) RemoveBody(rb);
    doomedBodies.clear();
    while (!impl_->doomed.empty()) RemoveCollider(impl_->doomed.back(), true);
    // Colliders whose body never came (it was switched off again in the same pass).
    while (!impl_->awaiting.empty()) {
        Collider2D* c = impl_->awaiting.back();
        impl_->awaiting.pop_back();
        c->awaiting_ = false;
        if (c->world_ == this && !c->fixture_) BuildFixture(c);
    }
    for (size_t i = 0; i < impl_->bodies.size(); ++i) {
        impl_->FetchBodiesAhead(i);
        Rigidbody2D* rb = impl_->bodies[i];
        b2Body* body = rb->body_;
        // Transforms written since the last step move their bodies there.
        Vector2 position = Flat(rb->transform->Position());
        float rotation = rb->transform->RotationZ();
        if (position != rb->writtenPosition_ || rotation != rb->writtenRotation_) {
            Vector2 travel = position - FromB2(body->GetPosition());
            if (rb->type_ == RigidbodyType2D::Kinematic && rotation == rb->writtenRotation_ &&
                travel.Magnitude() <= kFarthestCarry) {
                body->SetLinearVelocity(ToB2(rb->velocity_ + travel * (1.0f / dt)));
                body->SetAwake(true);
                rb->carried_ = true;
                rb->carriedTo_ = position;
            } else {
                body->SetTransform(ToB2(position), rotation * kDegToRad);
                body->SetAwake(true);
            }
            rb->writtenPosition_ = position;
            rb->writtenRotation_ = rotation;
        }
        // Its colliders on child objects that moved against it, or whose scale changed.
        Vector3 ownLossy = rb->transform->LossyScale();
        Vector2 ownScale{std::fabs(ownLossy.x), std::fabs(ownLossy.y)};
        if (rb->quiet_ && ownScale == rb->quietScale_) continue;
        auto& list = rb->colliders_;
        for (size_t k = 0; k < list.size(); ++k) {
            Collider2D* c = list[k];
            bool moved = c->changed_;
            if (!moved && c->transform != rb->transform) {
                Transform* frame = rb->transform;
                Vector2 centre = Flat(c->transform->TransformPoint(Vector3(c->offset_)));
                Vector2 local =
                    Rotate(centre - Flat(frame->Position()), -frame->RotationZ() * kDegToRad);
                moved = local != c->builtCentre_;
            }
            if (!moved) {
                Vector3 lossy = c->transform->LossyScale();
                moved = Vector2{std::fabs(lossy.x), std::fabs(lossy.y)} != c->builtScale_;
            }
            if (moved) {
                // The rebuild takes it off the list (the last takes its place) and puts it back
                // at the end: this place is looked at again.
                DropFixture(c);
                BuildFixture(c);
                --k;
            }
        }
        rb->quiet_ = std::all_of(list.begin(), list.end(), [rb](const Collider2D* c) {
            return c->transform == rb->transform;
        });
        rb->quietScale_ = ownScale;
    }
    // Colliders whose layer, shape or placement changed.
    auto& dirty = impl_->dirty;
    for (size_t i = 0; i < dirty.size(); ++i) {
        Collider2D* c = dirty[i];
        c->dirty_ = false;
        SyncCollider(c);
    }
    dirty.clear();
}

void PhysicsWorld2D::SyncCollider(Collider2D* c) {
    int layer = c->gameObject->Layer();
    if (layer != c->layerSeen_) {
        c->layerSeen_ = layer;
        if (c->fixture_) {
            c->fixture_->SetFilterData(LayerFilter(layer));
            if (c->fixture_->GetBody()->GetType() != b2_staticBody)
                c->fixture_->GetBody()->SetAwake(true);
            else
                WakeAround(c->fixture_);
        }
    }
    if (!c->fixture_) return;
    bool moved = c->changed_;
    if (c->ownBody_ && !moved) {
        // A static collider moved by its transform is placed anew on its shared body.
        moved = Flat(c->transform->Position()) != c->writtenPosition_ ||
                c->transform->RotationZ() != c->writtenRotation_;
        if (moved) WakeAround(c->fixture_);
    }
    if (!moved) {
        Vector3 lossy = c->transform->LossyScale();
        moved = Vector2{std::fabs(lossy.x), std::fabs(lossy.y)} != c->builtScale_;
    }
    if (moved) {
        DropFixture(c);
        BuildFixture(c);
    }
}

void PhysicsWorld2D::SyncAfterStep() {
    for (size_t i = 0; i < impl_->bodies.size(); ++i) {
        impl_->FetchBodiesAhead(i);
        Rigidbody2D* rb = impl_->bodies[i];
        b2Body* body = rb->body_;
        const bool kinematic = rb->type_ == RigidbodyType2D::Kinematic;
        if (body->GetType() == b2_staticBody || !body->IsAwake()) {
            rb->carried_ = false;
            continue;
        }
        if (kinematic && !rb->carried_ && rb->velocity_ == Vector2{}) {
            // Nothing of its own moved it: it stays exactly where it was, whatever pushed it.
            if (FromB2(body->GetPosition()) != rb->writtenPosition_)
                body->SetTransform(ToB2(rb->writtenPosition_), body->GetAngle());
            if (FromB2(body->GetLinearVelocity()) != Vector2{}) body->SetLinearVelocity({0, 0});
            body->SetAngularVelocity(0);
            continue;
        }
        Vector3 old = rb->transform->Position();
        b2Vec2 p = body->GetPosition();
        // Carried with no velocity of its own: it is where its object was put, exactly.
        if (rb->carried_ && rb->velocity_ == Vector2{}) p = ToB2(rb->carriedTo_);
        // Where its object already is, the transform is left alone: written again, its local
        // values would be worked out anew from the world place and drift by rounding under a
        // turned or scaled parent.
        if (FromB2(p) != Flat(old)) rb->transform->SetPosition({p.x, p.y, old.z});
        if (!rb->freezeRotation_ && !kinematic)
            rb->transform->SetRotationZ(body->GetAngle() / kDegToRad);
        rb->writtenPosition_ = Flat(rb->transform->Position());
        rb->writtenRotation_ = rb->transform->RotationZ();
        if (kinematic) {
            // Its own velocity again: the carry is over, and no push lasts.
            if (FromB2(body->GetLinearVelocity()) != rb->velocity_)
                body->SetLinearVelocity(ToB2(rb->velocity_));
            body->SetAngularVelocity(0);
        }
        rb->carried_ = false;
    }
}

void PhysicsWorld2D::OnContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        uint32_t sa = a->serial_, sb = b->serial_;
        Impl::Touch touch;
        touch.key = PairKey(sa, sb);
        touch.a = sa < sb ? a : b;
        touch.b = sa < sb ? b : a;
        touch.touching = begin;
        touch.heard = impl_->touches.size();
        impl_->touches.push_back(touch);
        return;
    }
    if (!begin) {
        auto& held = impl_->heldCollisions;
        if (!held.empty()) {
            auto at = std::find(held.begin(), held.end(), contact);
            if (at != held.end()) held.erase(at);
        }
        return;
    }
    if (impl_->phase == Impl::Phase::AfterStep) {
        impl_->heldCollisions.push_back(contact);
        return;
    }
    AddCollision(contact);
}

void PhysicsWorld2D::OnPreSolve(b2Contact* contact) {
    if (impl_->phase != Impl::Phase::Step) return;
    auto& held = impl_->heldCollisions;
    auto at = std::find(held.begin(), held.end(), contact);
    if (at == held.end()) return;
    held.erase(at);
    AddCollision(contact);
}

void PhysicsWorld2D::AddCollision(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    Impl::Event event{Impl::Kind::Collision, ColliderOf(fa), ColliderOf(fb), 0, {}, {}};
    event.point = contact->GetManifold()->pointCount > 0 ? FromB2(manifold.points[0])
                                                         : FromB2(fa->GetBody()->GetPosition());
    event.normal = FromB2(manifold.normal);
    impl_->events.push_back(std::move(event));
}

void PhysicsWorld2D::CollectTriggers() {
    auto& touches = impl_->touches;
    auto& pairs = impl_->pairs;
    bool anyGone = false;
    for (const Impl::Pair& pair : pairs)
        if (pair.gone) {
            anyGone = true;
            break;
        }
    if (touches.empty() && !anyGone) return;
    // The last note of each pair holds.
    std::sort(touches.begin(), touches.end(), [](const Impl::Touch& x, const Impl::Touch& y) {
        return x.key != y.key ? x.key < y.key : x.heard < y.heard;
    });

    // What ended, then what began, in the pairs' order.
    auto& merged = impl_->merged;
    auto& events = impl_->events;
    merged.clear();
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < touches.size()) {
        if (i < pairs.size() && pairs[i].gone) {
            ++i;  // its exit went out when its collider left
            continue;
        }
        if (j == touches.size() || (i < pairs.size() && pairs[i].key < touches[j].key)) {
            merged.push_back(pairs[i++]);  // unchanged
            continue;
        }
        // The final note of this key.
        size_t last = j;
        while (last + 1 < touches.size() && touches[last + 1].key == touches[j].key) ++last;
        const Impl::Touch& touch = touches[last];
        const bool known = i < pairs.size() && pairs[i].key == touch.key;
        if (known) {
            if (touch.touching)
                merged.push_back(pairs[i]);
            else if (pairs[i].entered)
                events.push_back({Impl::Kind::Exit, pairs[i].a, pairs[i].b, pairs[i].key, {}, {}});
            ++i;
        } else if (touch.touching) {
            Impl::Pair pair;
            pair.key = touch.key;
            pair.a = touch.a;
            pair.b = touch.b;
            merged.push_back(pair);
            events.push_back({Impl::Kind::Enter, touch.a, touch.b, touch.key, {}, {}});
        }
        j = last + 1;
    }
    touches.clear();
    pairs.swap(merged);
    impl_->byHigherStale = true;
}

bool PhysicsWorld2D::MarkEntered(uint64_t key) {
    Impl::Pair* pair = impl_->FindPair(key);
    if (!pair) return false;
    pair->entered = true;
    return true;
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    if (!layers_.Collide(LayerOf(*fixtureA), LayerOf(*fixtureB))) return false;
    // Triggers meet whatever the bodies are.
    if (fixtureA->IsSensor() || fixtureB->IsSensor()) return true;
    // Solid colliders as Box2D's own kinds would: at least one on a dynamic body.
    return OnDynamicBody(*ColliderOf(fixtureA)) || OnDynamicBody(*ColliderOf(fixtureB));
}

// ---- delivery ----------------------------------------------------------------------------------

void PhysicsWorld2D::Send(Collider2D* self, int kind, Collider2D* other,
                          const Collision2D* collision) {
    GameObject* objects[2] = {self->gameObject,
                              self->attached_ ? self->attached_->gameObject : nullptr};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    // A collider being destroyed is still readable while its exits go out.
    const bool otherWasAlive = other->IsAlive();
    Handle<Collider2D> otherHandle(other);
    for (GameObject* object : objects) {
        if (!object || !object->IsAlive()) continue;
        Handle<GameObject> alive(object);
        // By index: a handler may add parts to the object.
        for (size_t i = 0; alive && i < object->Behaviours().size(); ++i) {
            Behaviour* b = object->Behaviours()[i].get();
            if (!b->IsAlive() || !b->IsActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<ContactHandler2D*>(b);
            if (!handler) continue;
            if (otherWasAlive && !otherHandle) {
                // The other side went away inside an earlier handler: nothing more to tell.
                return;
            }
            switch (static_cast<Impl::Kind>(kind)) {
                case Impl::Kind::Enter:
                    handler->OnTriggerEnter2D(other);
                    break;
                case Impl::Kind::Exit:
                    handler->OnTriggerExit2D(other);
                    break;
                case Impl::Kind::Collision:
                    handler->OnCollisionEnter2D(*collision);
                    break;
            }
        }
    }
}

void PhysicsWorld2D::Deliver() {
    // Handlers may switch colliders, move objects or start queries: work on a copy.
    auto& delivering = impl_->delivering;
    delivering.clear();
    delivering.swap(impl_->events);
    for (const Impl::Event& event : delivering) {
        Collider2D* a = event.a.Get();
        Collider2D* b = event.b.Get();
        if (!a || !b) continue;
        switch (event.kind) {
            case Impl::Kind::Enter:
                if (!MarkEntered(event.key)) continue;  // switched off since
                Send(a, static_cast<int>(event.kind), b, nullptr);
                if (event.a && event.b) Send(b, static_cast<int>(event.kind), a, nullptr);
                break;
            case Impl::Kind::Exit:
                Send(a, static_cast<int>(event.kind), b, nullptr);
                if (event.a && event.b) Send(b, static_cast<int>(event.kind), a, nullptr);
                break;
            case Impl::Kind::Collision: {
                Collision2D toA{b, a, b->gameObject, event.point, -event.normal};
                Send(a, static_cast<int>(event.kind), b, &toA);
                if (!event.a || !event.b) break;
                Collision2D toB{a, b, a->gameObject, event.point, event.normal};
                Send(b, static_cast<int>(event.kind), a, &toB);
                break;
            }
        }
    }
    delivering.clear();
}

// ---- parts -------------------------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D::Require().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::OnDestroyRequested() {
    if (world_) world_->Doom(this);
}

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    const bool kinematic = type_ == RigidbodyType2D::Kinematic;
    b2BodyType type = BodyTypeOf(type_);
    if (body_->GetType() != type) body_->SetType(type);
    body_->SetGravityScale(kinematic ? 0 : gravityScale_);
    body_->SetLinearDamping(kinematic ? 0 : drag_);
    body_->SetFixedRotation(kinematic || freezeRotation_);
    world_->ApplyMass(this);
    body_->SetAwake(true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) {
        ApplySettings();
        return;
    }
    const bool wasKinematic = type_ == RigidbodyType2D::Kinematic;
    // A body turned kinematic keeps the velocity it had.
    if (body_ && type == RigidbodyType2D::Kinematic) velocity_ = FromB2(body_->GetLinearVelocity());
    type_ = type;
    ApplySettings();
    // Its solid colliders meet other kinds of bodies now.
    if (world_ && wasKinematic != (type == RigidbodyType2D::Kinematic)) world_->Refilter(this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::Velocity() const {
    if (type_ == RigidbodyType2D::Kinematic) return velocity_;
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

void Rigidbody2D::SetVelocityX(float x) {
    Vector2 v = Velocity();
    SetVelocity({x, v.y});
}

void Rigidbody2D::SetVelocityY(float y) {
    Vector2 v = Velocity();
    SetVelocity({v.x, y});
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    ApplySettings();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    ApplySettings();
}

void Rigidbody2D::SetMass(float mass) {
    if (!(mass > 0)) {
        Log::Warning("physics: a body's mass must be above 0; kept ", mass_);
        return;
    }
    mass_ = mass;
    ApplySettings();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    ApplySettings();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

Vector2 Rigidbody2D::Position() const {
    return body_ ? FromB2(body_->GetPosition()) : Flat(transform->Position());
}

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(this, true);
}

void Collider2D::OnEnable() {
    PhysicsWorld2D::Require().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(this, !IsAlive());
}

void Collider2D::OnDestroy() {
    if (world_) world_->RemoveCollider(this, true);
}

void Collider2D::OnDestroyRequested() {
    if (world_) world_->Doom(this);
}

void Collider2D::OnLayerChanged() {
    if (!world_) return;
    // Queries ask by layer at once; contacts see the new layer at the next step.
    world_->impl_->Replant(this);
    world_->MarkDirty(this);
}

void Collider2D::MarkChanged() {
    changed_ = true;
    if (world_) world_->MarkDirty(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    MarkChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (fixture_) {
        fixture_->SetSensor(trigger);
        fixture_->Refilter();
    }
}

int Collider2D::Layer() const {
    return gameObject->Layer();
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    MarkChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    MarkChanged();
}

}  // namespace platform
