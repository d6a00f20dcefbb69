#include <algorithm>
#include <array>
#include <cmath>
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

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

b2BodyType BodyTypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

// The transform a collider's shape is placed by: its body's object, or its own.
Transform* FrameOf(Collider2D& c) {
    Rigidbody2D* body = c.AttachedRigidbody();
    return body ? body->transform : c.transform;
}

}  // namespace

// ---- the world ---------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>(*this)) {
    impl_->bodies.reserve(64);
    impl_->colliders.reserve(256);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Parts that outlive the world (they should not) must not reach it.
    for (Rigidbody2D* body : impl_->bodies) {
        body->world_ = nullptr;
        body->body_ = nullptr;
    }
    for (Collider2D* c : impl_->colliders) {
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
    SyncBeforeStep();
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    SyncAfterStep();
    FindTriggerPairs();
}

void PhysicsWorld2D::AfterFixedStep() {
    Deliver();
}

// ---- bodies ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    b2BodyDef def;
    def.type = BodyTypeOf(rb->type_);
    Vector2 position = Flat(rb->transform->Position());
    float rotation = rb->transform->RotationZ();
    def.position = ToB2(position);
    def.angle = rotation * kDegToRad;
    def.linearVelocity = ToB2(rb->velocity_);
    def.gravityScale = rb->gravityScale_;
    def.linearDamping = rb->drag_;
    def.fixedRotation = rb->freezeRotation_;
    def.bullet = false;
    rb->body_ = impl_->world.CreateBody(&def);
    rb->world_ = this;
    rb->writtenPosition_ = position;
    rb->writtenRotation_ = rotation;
    impl_->bodies.push_back(rb);
    // Colliders below it that were static, or on a body further up, now move with it. Walked over
    // the world's list, which allocates nothing: pooled shots switch their bodies on at every
    // launch.
    for (Collider2D* c : impl_->colliders) {
        if (c->attached_ == rb || !c->transform->IsChildOf(rb->transform)) continue;
        if (c->gameObject->GetComponentInParent<Rigidbody2D>() != rb) continue;
        DropFixture(c);
        BuildFixture(c);
    }
    ApplyMass(rb);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body) return;
    rb->velocity_ = FromB2(body->GetLinearVelocity());
    std::erase(impl_->bodies, rb);
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    // Its colliders fall back to a body further up or to their own static body.
    for (Collider2D* c : impl_->colliders) {
        if (c->attached_ != rb) continue;
        DropFixture(c);
    }
    impl_->world.DestroyBody(body);
    for (Collider2D* c : impl_->colliders)
        if (!c->fixture_) BuildFixture(c);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    float scale = data.mass > 0 ? rb->mass_ / data.mass : 0;
    data.I *= scale;
    data.mass = rb->mass_;
    body->SetMassData(&data);
}

// ---- colliders ---------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    c->world_ = this;
    if (c->serial_ == 0) c->serial_ = impl_->nextSerial++;
    c->layerSeen_ = c->gameObject->Layer();
    c->listIndex_ = impl_->colliders.size();
    impl_->colliders.push_back(c);
    BuildFixture(c);
}

void PhysicsWorld2D::BuildFixture(Collider2D* c) {
    Rigidbody2D* rb = c->gameObject->GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->body_) rb = nullptr;
    c->attached_ = rb;
    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vector2 position = Flat(c->transform->Position());
        float rotation = c->transform->RotationZ();
        def.position = ToB2(position);
        def.angle = rotation * kDegToRad;
        c->ownBody_ = impl_->world.CreateBody(&def);
        c->writtenPosition_ = position;
        c->writtenRotation_ = rotation;
        body = c->ownBody_;
    }

    // The shape in the body's frame: offset and size through the object's scale and turn.
    Transform* frame = FrameOf(*c);
    Vector2 framePosition = Flat(frame->Position());
    float frameRadians = frame->RotationZ() * kDegToRad;
    Vector2 centre = Flat(c->transform->TransformPoint(Vector3(c->offset_)));
    Vector3 lossy = c->transform->LossyScale();
    Vector2 scale{std::fabs(lossy.x), std::fabs(lossy.y)};
    float angle = (c->transform->RotationZ() - frame->RotationZ()) * kDegToRad;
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
    def.density = 1;
    // No friction: fighters slide along walls instead of sticking to them.
    def.friction = 0;
    def.restitution = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = body->CreateFixture(&def);
    if (rb) ApplyMass(rb);
}

void PhysicsWorld2D::DropFixture(Collider2D* c) {
    if (c->fixture_) {
        b2Body* body = c->fixture_->GetBody();
        body->DestroyFixture(c->fixture_);
        c->fixture_ = nullptr;
        if (c->attached_ && c->attached_->body_ == body) ApplyMass(c->attached_);
    }
    if (c->ownBody_) {
        impl_->world.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    c->attached_ = nullptr;
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c, bool destroyed) {
    DropFixture(c);
    // The last one takes its place: thousands of colliders leaving at once (a scene unloading)
    // cost each the same.
    auto& colliders = impl_->colliders;
    if (c->listIndex_ < colliders.size() && colliders[c->listIndex_] == c) {
        Collider2D* last = colliders.back();
        colliders[c->listIndex_] = last;
        last->listIndex_ = c->listIndex_;
        colliders.pop_back();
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

void PhysicsWorld2D::SyncBeforeStep() {
    // Parts destroyed this frame are gone for the physics at once, not at the end of the frame.
    for (size_t i = impl_->bodies.size(); i-- > 0;)
        if (i < impl_->bodies.size() && !impl_->bodies[i]->IsAlive()) RemoveBody(impl_->bodies[i]);
    for (size_t i = impl_->colliders.size(); i-- > 0;)
        if (i < impl_->colliders.size() && !impl_->colliders[i]->IsAlive())
            RemoveCollider(impl_->colliders[i], true);
    // Transforms written since the last step move their bodies there.
    for (Rigidbody2D* rb : impl_->bodies) {
        Vector2 position = Flat(rb->transform->Position());
        float rotation = rb->transform->RotationZ();
        if (position == rb->writtenPosition_ && rotation == rb->writtenRotation_) continue;
        rb->body_->SetTransform(ToB2(position), rotation * kDegToRad);
        rb->body_->SetAwake(true);
        rb->writtenPosition_ = position;
        rb->writtenRotation_ = rotation;
    }
    // Colliders whose object changed layer, placement or shape.
    for (size_t i = 0; i < impl_->colliders.size(); ++i) {
        Collider2D* c = impl_->colliders[i];
        if (c->ownBody_) {
            Vector2 position = Flat(c->transform->Position());
            float rotation = c->transform->RotationZ();
            if (position != c->writtenPosition_ || rotation != c->writtenRotation_) {
                c->ownBody_->SetTransform(ToB2(position), rotation * kDegToRad);
                c->writtenPosition_ = position;
                c->writtenRotation_ = rotation;
            }
        }
        int layer = c->gameObject->Layer();
        if (layer != c->layerSeen_) {
            c->layerSeen_ = layer;
            if (c->fixture_) c->fixture_->Refilter();
        }
        bool moved = c->changed_;
        if (!moved && c->attached_) {
            Transform* frame = c->attached_->transform;
            if (c->transform != frame) {
                Vector2 centre = Flat(c->transform->TransformPoint(Vector3(c->offset_)));
                Vector2 local =
                    Rotate(centre - Flat(frame->Position()), -frame->RotationZ() * kDegToRad);
                moved = local != c->builtCentre_;
            }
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
}

void PhysicsWorld2D::SyncAfterStep() {
    for (Rigidbody2D* rb : impl_->bodies) {
        if (rb->body_->GetType() == b2_staticBody || !rb->body_->IsAwake()) continue;
        Vector3 old = rb->transform->Position();
        b2Vec2 p = rb->body_->GetPosition();
        rb->transform->SetPosition({p.x, p.y, old.z});
        if (!rb->freezeRotation_) rb->transform->SetRotationZ(rb->body_->GetAngle() / kDegToRad);
        rb->writtenPosition_ = Flat(rb->transform->Position());
        rb->writtenRotation_ = rb->transform->RotationZ();
    }
}

namespace {

// Finds, for one collider on a moving body, every collider whose box overlaps its box.
struct TriggerQuery final : b2QueryCallback {
    Collider2D* self = nullptr;
    b2Fixture* fixture = nullptr;
    const PhysicsLayers2D* layers = nullptr;
    std::vector<PhysicsWorld2D::Impl::Pair>* found = nullptr;

    bool ReportFixture(b2Fixture* other) override {
        if (other == fixture) return true;
        Collider2D* o = ColliderOf(other);
        if (!self->IsTrigger() && !o->IsTrigger()) return true;
        if (other->GetBody() == fixture->GetBody()) return true;
        uint32_t mine = PhysicsAccess::Serial(*self), theirs = PhysicsAccess::Serial(*o);
        // A pair of two moving colliders is found from the side with the lower serial only.
        if (other->GetBody()->GetType() != b2_staticBody && theirs < mine) return true;
        if (!layers->Collide(self->gameObject->Layer(), o->gameObject->Layer())) return true;
        if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0,
                           fixture->GetBody()->GetTransform(), other->GetBody()->GetTransform()))
            return true;
        PhysicsWorld2D::Impl::Pair pair;
        pair.key = PairKey(mine, theirs);
        pair.a = mine < theirs ? self : o;
        pair.b = mine < theirs ? o : self;
        found->push_back(pair);
        return true;
    }
};

}  // namespace

void PhysicsWorld2D::FindTriggerPairs() {
    auto& found = impl_->found;
    found.clear();
    TriggerQuery query;
    query.layers = &layers_;
    query.found = &found;
    for (Collider2D* c : impl_->colliders) {
        b2Fixture* fixture = c->fixture_;
        if (!fixture || fixture->GetBody()->GetType() == b2_staticBody) continue;
        query.self = c;
        query.fixture = fixture;
        impl_->world.QueryAABB(&query, fixture->GetAABB(0));
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& x, const auto& y) { return x.key == y.key; }),
                found.end());

    // What ended, then what began.
    auto& pairs = impl_->pairs;
    auto& events = impl_->events;
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < found.size()) {
        if (i < pairs.size() && pairs[i].gone) {
            ++i;  // its exit went out when its collider left
        } else if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            if (pairs[i].entered)
                events.push_back({Impl::Kind::Exit, pairs[i].a, pairs[i].b, pairs[i].key, {}, {}});
            ++i;
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            events.push_back({Impl::Kind::Enter, found[j].a, found[j].b, found[j].key, {}, {}});
            ++j;
        } else {
            found[j].entered = pairs[i].entered;
            ++i;
            ++j;
        }
    }
    pairs.swap(found);
    impl_->byHigherStale = true;
}

bool PhysicsWorld2D::MarkEntered(uint64_t key) {
    Impl::Pair* pair = impl_->FindPair(key);
    if (!pair) return false;
    pair->entered = true;
    return true;
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    // Triggers are paired by our own overlap pass, never by Box2D.
    if (a->isTrigger_ || b->isTrigger_) return false;
    return layers_.Collide(a->layerSeen_, b->layerSeen_);
}

void PhysicsWorld2D::OnBeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    Impl::Event event{Impl::Kind::Collision, ColliderOf(fa), ColliderOf(fb), 0, {}, {}};
    event.point = contact->GetManifold()->pointCount > 0 ? FromB2(manifold.points[0])
                                                         : FromB2(fa->GetBody()->GetPosition());
    event.normal = FromB2(manifold.normal);
    impl_->events.push_back(std::move(event));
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

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    b2BodyType type = BodyTypeOf(type_);
    if (body_->GetType() != type) body_->SetType(type);
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(drag_);
    body_->SetFixedRotation(freezeRotation_);
    world_->ApplyMass(this);
    body_->SetAwake(true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    ApplySettings();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::Velocity() const {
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
