/*
 * Builds the same match twice, through the game's physics world and in plain Box2D, and steps both
 * so that their costs can be compared. Shared helpers give the two scenes the same ground, start
 * positions, shot speeds, jump steps and wrapping; a change to the bodies or filter of one has to
 * be matched in the other for the ratio to mean anything. Each scene counts its own steps, and
 * that count decides when its fighters jump.
 */
#include "bench/PhysicsScene.h"

#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "records/PhysicsLayer.h"

namespace bench {

namespace {

constexpr float kStep = 0.02f;
constexpr int kFighters = 16;
constexpr int kShots = 200;
constexpr int kTiles = 10000;
constexpr int kRows = 11;
constexpr int kColumns = 1000;
// A gap every this many columns: ten strips a row.
constexpr int kGapEvery = 100;
constexpr float kRowSpacing = 4;
constexpr float kShotSpeed = 20;
constexpr float kWidth = static_cast<float>(kColumns);
constexpr int kFighterLayer = LayerNumber(Layer::Fighter),
              kShotLayer = LayerNumber(Layer::LobbyShot);

struct Strip {
    float x0, x1, y;  // tiles x0..x1 (exclusive), top at y + 0.5
};

// Platforms of unit tiles with a gap now and then; each run of tiles becomes one box.
std::vector<Strip> GroundStrips() {
    std::vector<Strip> strips;
    int tiles = 0;
    for (int row = 0; row < kRows && tiles < kTiles; ++row) {
        int start = -1;
        // Goes one column past the end to close a run still open at the edge. Reaching the tile
        // cap closes a run too: ten rows of 990 tiles leave 100 for the last row, which become a
        // strip over columns 0 to 98 and a single tile at column 100, so 102 strips in all.
        for (int c = 0; c <= kColumns; ++c) {
            bool tile = c < kColumns && c % kGapEvery != kGapEvery - 1 && tiles < kTiles;
            if (tile) ++tiles;
            if (tile && start < 0) start = c;
            if (!tile && start >= 0) {
                strips.push_back({static_cast<float>(start), static_cast<float>(c),
                                  static_cast<float>(row) * kRowSpacing});
                start = -1;
            }
        }
    }
    return strips;
}

// Row tops are at 0.5 and a fighter is 1 high, so a centre at 1.5 starts it 0.5 above the ground.
// Fighter 11 is back in row 0, at x = 164.
b2Vec2 FighterStart(int i) {
    return {10.0f + 14.0f * static_cast<float>(i),
            static_cast<float>(i % kRows) * kRowSpacing + 1.5f};
}
// 37 and 240 share no divisor, so the 200 shots start at 200 different x positions. At 1.2 a shot
// of radius 0.2 clears the ground yet crosses a standing fighter, which spans 0.5 to 1.5.
b2Vec2 ShotStart(int i) {
    // Most shots fly along the rows where the fighters are.
    return {static_cast<float>((i * 37) % 240), static_cast<float>(i % kRows) * kRowSpacing + 1.2f};
}
// The row count is odd, so shots i and i + 11 share a row but fly opposite ways, and every row has
// traffic in both directions.
float ShotSpeed(int i) {
    return i % 2 ? kShotSpeed : -kShotSpeed;
}
// One width is enough, since a shot moves 20 * 0.02 = 0.4 a step. A position within the ground
// comes back unchanged, which lets the callers detect a wrap with an exact float comparison.
float Wrapped(float x) {
    return x > kWidth ? x - kWidth : x < 0 ? x + kWidth : x;
}
bool Jumps(int step) {
    return step % 50 == 0;
}

// A fighter's contact handler: counts what the shots raise on it.
struct HitCounter : platform::Behaviour, platform::ContactHandler2D {
    int* enters = nullptr;
    void OnTriggerEnter2D(platform::Collider2D*) override { ++*enters; }
};

// Takes the place of Box2D's default filter, so category and mask bits play no part. A sensor
// counts as a shot and a dynamic body as a fighter: a shot against a strip is refused because the
// strip's body is static.
struct ShotsMeetFighters final : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        bool shotA = a->IsSensor(), shotB = b->IsSensor();
        if (shotA && shotB) return false;
        if (shotA || shotB) return (shotA ? b : a)->GetBody()->GetType() == b2_dynamicBody;
        return true;
    }
};

// Counts every contact that begins, fighters landing on strips included, so its total is not
// comparable with the game scene's trigger enters.
struct CountingListener final : b2ContactListener {
    int begun = 0;
    void BeginContact(b2Contact*) override { ++begun; }
};

}  // namespace

// ---- the game's world --------------------------------------------------------------------------

struct GamePhysicsScene::Impl {
    platform::Engine engine;
    platform::PhysicsWorld2D* world = nullptr;
    std::vector<platform::Rigidbody2D*> fighters;
    std::vector<platform::Transform*> shots;
    int step = 0;
    int enters = 0;
    int strips = 0;

    Impl() {
        world = &platform::PhysicsWorld2D::Require();
        platform::PhysicsSettings2D settings;
        for (Layer layer : {Layer::Default, Layer::Fighter, Layer::LobbyShot})
            settings.layers.push_back({std::string(LayerName(layer)), LayerNumber(layer)});
        // The shots' layer meets fighters only, as the raw scene's filter lets them.
        settings.collisions.push_back({"LobbyShot", {"Default", "LobbyShot"}});
        (void)world->Configure(settings);
        for (const Strip& s : GroundStrips()) {
            auto* o = platform::GameObject::Create("strip");
            o->transform.SetPosition({(s.x0 + s.x1) * 0.5f, s.y, 0});
            o->AddComponent<platform::BoxCollider2D>()->SetSize({s.x1 - s.x0, 1});
            ++strips;
        }
        for (int i = 0; i < kFighters; ++i) {
            auto* o = platform::GameObject::Create("fighter");
            o->SetLayer(kFighterLayer);
            b2Vec2 at = FighterStart(i);
            o->transform.SetPosition({at.x, at.y, 0});
            auto* rb = o->AddComponent<platform::Rigidbody2D>();
            rb->SetFreezeRotation(true);
            rb->SetGravityScale(2);
            o->AddComponent<platform::BoxCollider2D>()->SetSize({0.5f, 1});
            o->AddComponent<HitCounter>()->enters = &enters;
            fighters.push_back(rb);
        }
        for (int i = 0; i < kShots; ++i) {
            auto* o = platform::GameObject::Create("shot");
            o->SetLayer(kShotLayer);
            b2Vec2 at = ShotStart(i);
            o->transform.SetPosition({at.x, at.y, 0});
            auto* rb = o->AddComponent<platform::Rigidbody2D>();
            rb->SetIsKinematic(true);
            rb->SetVelocity({ShotSpeed(i), 0});
            auto* c = o->AddComponent<platform::CircleCollider2D>();
            c->SetRadius(0.2f);
            c->SetIsTrigger(true);
            shots.push_back(&o->transform);
        }
    }

    void Step() {
        platform::Engine::Scope scope(engine);
        if (Jumps(step))
            for (size_t i = 0; i < fighters.size(); ++i)
                fighters[i]->SetVelocity({i % 2 ? 3.0f : -3.0f, 8});
        for (platform::Transform* shot : shots) {
            platform::Vector3 p = shot->Position();
            float x = Wrapped(p.x);
            if (x != p.x) shot->SetPosition({x, p.y, p.z});  // moved by its transform
        }
        world->FixedStep(kStep);
        world->AfterFixedStep();
        ++step;
    }
};

GamePhysicsScene::GamePhysicsScene() : impl_(std::make_unique<Impl>()) {}
GamePhysicsScene::~GamePhysicsScene() = default;
void GamePhysicsScene::Step() {
    impl_->Step();
}
int GamePhysicsScene::Enters() const {
    return impl_->enters;
}
// Includes warm-up steps, as Enters does, so dividing one by the other gives a rate over the whole
// run.
int GamePhysicsScene::Steps() const {
    return impl_->step;
}
int GamePhysicsScene::Strips() const {
    return impl_->strips;
}

// ---- raw Box2D ---------------------------------------------------------------------------------

struct RawPhysicsScene::Impl {
    b2World world{b2Vec2(0, -9.81f)};
    ShotsMeetFighters filter;
    CountingListener listener;
    std::vector<b2Body*> fighters, shots;
    int step = 0;

    Impl() {
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
        for (const Strip& s : GroundStrips()) {
            b2BodyDef def;
            def.position.Set((s.x0 + s.x1) * 0.5f, s.y);
            b2PolygonShape box;
            box.SetAsBox((s.x1 - s.x0) * 0.5f, 0.5f);
            world.CreateBody(&def)->CreateFixture(&box, 1);
        }
        for (int i = 0; i < kFighters; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = FighterStart(i);
            def.fixedRotation = true;
            def.gravityScale = 2;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.25f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1;
            // Box2D mixes friction as the root of the product, so zero here cancels the ground's
            // and a fighter keeps its sideways speed after landing.
            fixture.friction = 0;
            body->CreateFixture(&fixture);
            fighters.push_back(body);
        }
        for (int i = 0; i < kShots; ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position = ShotStart(i);
            def.linearVelocity.Set(ShotSpeed(i), 0);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.2f;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
            shots.push_back(body);
        }
    }

    void Step() {
        // At gravity 2 * 9.81 a jump at speed 8 rises 64 / 39.24, about 1.6, and is back at its
        // starting height after about 0.8 s, before the next jump at 50 steps, or 1 s.
        if (Jumps(step))
            for (size_t i = 0; i < fighters.size(); ++i)
                fighters[i]->SetLinearVelocity({i % 2 ? 3.0f : -3.0f, 8});
        for (b2Body* shot : shots) {
            b2Vec2 p = shot->GetPosition();
            float x = Wrapped(p.x);
            // Only the position changes and the velocity is kept, so a shot at -0.3 flies on from
            // 999.7.
            if (x != p.x) shot->SetTransform({x, p.y}, 0);
        }
        world.Step(kStep, 8, 3);
        ++step;
    }
};

RawPhysicsScene::RawPhysicsScene() : impl_(std::make_unique<Impl>()) {}
RawPhysicsScene::~RawPhysicsScene() = default;
void RawPhysicsScene::Step() {
    impl_->Step();
}
// Box2D keeps a contact for each pair whose bounding boxes overlap, so pairs not yet touching are
// counted too.
int RawPhysicsScene::Contacts() const {
    return impl_->world.GetContactCount();
}
int RawPhysicsScene::Begun() const {
    return impl_->listener.begun;
}
int RawPhysicsScene::Steps() const {
    return impl_->step;
}

// ---- side by side -------------------------------------------------------------------------------

void BM_GameOverRawRatio(benchmark::State& state) {
    GamePhysicsScene game;
    RawPhysicsScene raw;
    // Both scenes take equal numbers of steps, here and below, so their jumps fall in the same
    // iterations.
    for (int i = 0; i < 200; ++i) {
        game.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, rawTime{};
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = AllocationCount();
        auto t0 = Clock::now();
        game.Step();
        auto t1 = Clock::now();
        allocations += AllocationCount() - before;
        raw.Step();
        auto t2 = Clock::now();
        gameTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = std::chrono::duration<double, std::milli>(gameTime).count() / n;
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(rawTime).count() / n;
    // Both totals are in the same clock ticks, so the unit cancels; the 1 avoids dividing by zero.
    state.counters["ratio"] = static_cast<double>(gameTime.count()) /
                              static_cast<double>(rawTime.count() ? rawTime.count() : 1);
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
}

}  // namespace bench
