/*
 * Exercises the 2D physics on a running engine: layer settings read from JSON, forces and motion,
 * contact callbacks, the cost of removal, repeatability and spatial queries. Contact tests build a
 * small scene, tick the engine in 0.02 s steps and compare the recorded callbacks as a list of
 * strings, so an extra, missing or misplaced callback fails them. Many changes are made between
 * ticks, because motion and enter events come with a tick whereas an exit can go out at once. The
 * query tests run a table of casts and overlaps against one fixed level. The determinism test
 * makes its own engine for each run, so that both runs start alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "tests/support/TestEngine.h"

using platform::BoxCollider2D;
using platform::CircleCollider2D;
using platform::Collider2D;
using platform::Collision2D;
using platform::ForceMode2D;
using platform::GameObject;
using platform::Physics2D;
using platform::PhysicsLayers2D;
using platform::PhysicsWorld2D;
using platform::Rigidbody2D;
using platform::RigidbodyType2D;
using platform::Vector2;
using platform::Vector3;
using testing_support::EngineTest;

namespace {

constexpr double kStep = 0.02;

// Writes every contact its object gets as "enter <other>", "exit <other>", "hit <other>".
struct Recorder : platform::Behaviour, platform::ContactHandler2D {
    std::vector<std::string> seen;
    // Optional hook for a trigger enter, run after the entry is written. Exits and solid hits do
    // not call it.
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter2D(Collider2D* other) override {
        seen.push_back("enter " + other->gameObject->Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        seen.push_back("exit " + other->gameObject->Name());
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        seen.push_back("hit " + c.gameObject->Name());
    }
};

class PhysicsTest : public EngineTest {
protected:
    // The base fixture is constructed first, so its engine exists by the time the world is asked
    // for.
    PhysicsTest() { physics = &PhysicsWorld2D::Require(); }

    // Settings with the shipped layer names and nothing else.
    static platform::PhysicsSettings2D ShippedLayers() {
        auto shipped =
            platform::LoadPhysicsSettings(testing_support::SourceDataDir() / "physics.json");
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // reported here and the function goes on to return settings without layer names.
        EXPECT_TRUE(shipped) << shipped.ErrorMessage();
        platform::PhysicsSettings2D settings;
        // Only the names are taken over. Gravity and the collision list keep their initial values,
        // so a test adds exactly the ignored pairs it is about and can still use the authored
        // names for them.
        if (shipped) settings.layers = shipped.Value().layers;
        return settings;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Tick(kStep);
    }

    // Makes an object with a collider and no body, which therefore stays put unless its transform
    // is written. For a circle, size.x is the radius and size.y is ignored. No recorder is added,
    // so a test that reads this object's log has to add one itself.
    template <class Shape = BoxCollider2D>
    Shape* Static(const char* name, Vector2 at, Vector2 size, int layer = 0, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition(at);
        o->SetLayer(layer);
        auto* c = o->AddComponent<Shape>();
        if constexpr (std::is_same_v<Shape, BoxCollider2D>)
            c->SetSize(size);
        else
            c->SetRadius(size.x);
        c->SetIsTrigger(trigger);
        return c;
    }

    // A fighter: a body with a solid circle and a recorder.
    Rigidbody2D* Body(const char* name, Vector2 at, RigidbodyType2D type, int layer = 10,
                      float radius = 0.5f) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition(at);
        o->SetLayer(layer);
        // The body exists before its collider here. The opposite order, a body joining an object
        // that already has a collider, has a test of its own.
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetFreezeRotation(true);
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        o->AddComponent<Recorder>();
        return rb;
    }

    // Dereferences the component without a check, so the object must carry a Recorder. Body() adds
    // one, Static() does not.
    static Recorder& Log(Collider2D* c) { return *c->gameObject->GetComponent<Recorder>(); }
    static Recorder& Log(Rigidbody2D* rb) { return *rb->gameObject->GetComponent<Recorder>(); }

    PhysicsWorld2D* physics = nullptr;
};

using Seen = std::vector<std::string>;

TEST_F(PhysicsTest, LayersHaveTheAuthoredNamesAndTheShippedMatrixLoads) {
    EXPECT_EQ(physics->Layers().NameToLayer("Default"), -1) << "no layer is named before";

    auto settings =
        platform::LoadPhysicsSettings(testing_support::SourceDataDir() / "physics.json");
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    // The whole test depends on this taking effect: names resolve to -1 before it and to their
    // authored numbers after it.
    ASSERT_TRUE(physics->Configure(settings.Value()));
    const PhysicsLayers2D& layers = physics->Layers();
    EXPECT_EQ(layers.NameToLayer("Death"), 9);
    EXPECT_EQ(layers.NameToLayer("T1"), 12);
    EXPECT_EQ(layers.NameToLayer("T2"), 13);
    EXPECT_EQ(layers.NameToLayer("Teleport"), 27);
    EXPECT_EQ(layers.NameToLayer("nothing"), -1);
    // An empty name is looked up like an unknown one and gives -1, so it cannot match one of the
    // layers that were left unnamed.
    EXPECT_EQ(layers.NameToLayer(""), -1);
    EXPECT_EQ(layers.LayerToName(30), "PipeJump");
    // Layer numbers stop at 31. A number beyond that gives an empty name instead of reading past
    // the table.
    EXPECT_EQ(layers.LayerToName(40), "");
    // An unknown name adds no bit and does not spoil the rest: bits 12 and 13 give 4096 + 8192 =
    // 12288.
    EXPECT_EQ(layers.GetMask({"T1", "T2", "unknown"}), (1u << 12) | (1u << 13));
    EXPECT_TRUE(layers.Collide(10, 0));
    EXPECT_TRUE(layers.Collide(19, 0));  // a dead fighter still lies on the ground
    EXPECT_FALSE(layers.Collide(19, 12));
    EXPECT_FALSE(layers.Collide(12, 19));  // both ways
    EXPECT_FALSE(layers.Collide(27, 9));   // a teleporting fighter passes the death zone
    EXPECT_FALSE(layers.Collide(30, 0));
    // Every layer except number 2 takes part in a query that names no mask.
    EXPECT_EQ(layers.DefaultQueryMask(), ~(1u << 2));
    EXPECT_FLOAT_EQ(physics->Gravity().y, -9.81f);
}

// A team's fighters, hit boxes (on the fighter's layer) and shots never meet each other; the
// other team's do.
TEST_F(PhysicsTest, TheShippedMatrixKeepsTeamMatesApart) {
    auto settings =
        platform::LoadPhysicsSettings(testing_support::SourceDataDir() / "physics.json");
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    // The matrix is built straight from the settings, without a world or any collider, so a
    // failure here points at the authored data or at the way it is turned into a matrix.
    auto layers = PhysicsLayers2D::FromSettings(settings.Value(), "physics.json");
    ASSERT_TRUE(layers) << layers.ErrorMessage();
    struct Pair {
        const char* a;
        const char* b;
        bool meet;
    };
    // Each pair is given one way round only. That the answer is the same both ways is checked in
    // the test above.
    for (const Pair& p :
         {Pair{"T1", "T1", false}, Pair{"T2", "T2", false}, Pair{"T1", "T1Shot", false},
          Pair{"T2", "T2Shot", false}, Pair{"T1", "T2", true}, Pair{"T1", "T2Shot", true},
          Pair{"T2", "T1Shot", true}, Pair{"T1Shot", "T2Shot", true}, Pair{"T1", "Default", true},
          Pair{"T1", "Death", true}}) {
        SCOPED_TRACE(std::string(p.a) + " with " + p.b);
        EXPECT_EQ(layers.Value().Collide(layers.Value().NameToLayer(p.a),
                                         layers.Value().NameToLayer(p.b)),
                  p.meet);
    }
}

TEST_F(PhysicsTest, BadMatrixIsRefusedWithItsPath) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "physics.json";
    const std::string named =
        R"("layers": [{"name": "Fighter", "number": 10}, {"name": "Dead", "number": 19}])";
    struct Case {
        std::string text;
        const char* expected;
    };
    // Each row breaks one rule, and its message must name the exact element. In the first,
    // "Fighter" is a known layer and "Ghost" is not, so the path ends in ignores[1], the second
    // entry counted from 0.
    const Case cases[] = {
        {"{" + named + R"(, "collisions": [{"layer": "Dead", "ignores": ["Fighter", "Ghost"]}]})",
         "$.collisions[0].ignores[1]: 'Ghost' names no layer"},
        {R"({"layers": [{"name": "Fighter", "number": 32}]})",
         "$.layers[0].number: 32 is no layer (0 to 31)"},
        {R"({"layers": [{"name": "Fighter", "number": 10}, {"name": "Fighter", "number": 11}]})",
         "$.layers[1].name: 'Fighter' names another layer"},
        {R"({"layers": [{"name": "Fighter", "number": 10}, {"name": "Copy", "number": 10}]})",
         "$.layers[1].number: layer 10 is named 'Fighter' already"},
        {R"({"layers": [{"name": "", "number": 10}]})", "$.layers[0].name: a layer needs a name"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so nothing from an earlier row can affect the next
        // load.
        testing_support::WriteFile(file, c.text);
        auto loaded = platform::LoadPhysicsSettings(file);
        ASSERT_FALSE(loaded) << c.text;
        // Looks for the expected text anywhere in the message, which leaves room for the loader to
        // put other words such as the file name around it.
        EXPECT_NE(loaded.ErrorMessage().find(c.expected), std::string::npos)
            << loaded.ErrorMessage();
    }
    // A value of the wrong type is refused as well. Only the path is compared here, not the
    // wording.
    testing_support::WriteFile(file, R"({"gravity": {"x": 0, "y": "down"}})");
    auto loaded = platform::LoadPhysicsSettings(file);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.ErrorMessage().find("$.gravity.y"), std::string::npos);
}

TEST_F(PhysicsTest, DynamicBodyFallsWithTheAuthoredGravityLandsOnceAndStands) {
    physics->SetGravity({0, -10});
    // A box 1 high centred on y -0.5 has its top at y 0, so a circle of radius 0.5 comes to rest
    // with its centre at 0.5.
    Static("ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* rb = Body("fighter", {0, 3}, RigidbodyType2D::Dynamic);
    Steps(1);
    // One step of gravity gives -10 × 0.02 = -0.2, which shows that the velocity changes in the
    // very first step after the body is made.
    EXPECT_NEAR(rb->Velocity().y, -0.2f, 1e-5f);
    EXPECT_LT(rb->transform->Position().y, 3.0f);
    // The fall of 2.5 units takes about 0.7 s, so most of these 2 s are spent lying on the ground.
    // A contact that flickered at rest would add further "hit ground" entries.
    Steps(100);
    EXPECT_NEAR(rb->transform->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);
    EXPECT_EQ(Log(rb).seen, (Seen{"hit ground"}));
}

TEST_F(PhysicsTest, BodyAddedAfterItsColliderTakesItOverAndGivesItBack) {
    physics->SetGravity({0, -10});
    BoxCollider2D* box = Static("crate", {0, 5}, {1, 1});
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* rb = box->gameObject->AddComponent<Rigidbody2D>();
    // The collider is attached as soon as the body is added, with no step in between.
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    Steps(5);
    // Read before the body is destroyed. The exact comparison below therefore also fails if a step
    // after the destruction still moves the crate.
    float fallen = box->transform->Position().y;
    EXPECT_LT(fallen, 5.0f);
    GameObject::Destroy(rb);
    Steps(5);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(box->transform->Position().y, fallen);  // static again, where it was
    // Shows that the collider lives on in the world as a static one and is found where the fall
    // ended, not where it was created.
    EXPECT_EQ(Physics2D::OverlapPoint({0, fallen}), box);
}

TEST_F(PhysicsTest, ForceLastsOneStepImpulseActsAtOnceKinematicIgnoresBoth) {
    physics->SetGravity({0, 0});
    Rigidbody2D* rb = Body("fighter", {0, 0}, RigidbodyType2D::Dynamic);
    rb->SetMass(2);
    rb->AddForce({100, 0}, ForceMode2D::Force);
    Steps(1);
    // A force of 100 on mass 2 for 0.02 s adds 100 × 0.02 / 2 = 1 to the velocity. If the force
    // stayed on, the next step would make it 2.
    EXPECT_NEAR(rb->Velocity().x, 100 * 0.02f / 2, 1e-5f);  // F·dt/m
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);  // gone after its step
    rb->AddForce({0, 10}, ForceMode2D::Impulse);
    // An impulse of 10 on mass 2 adds 5 and can be read back at once, whereas a force needs a step
    // to show.
    EXPECT_NEAR(rb->Velocity().y, 5.0f, 1e-5f);  // J/m, before any step

    rb->SetIsKinematic(true);
    rb->SetVelocity({3, 0});
    // Both the impulse and the new gravity must leave the kinematic body alone. It moves by its
    // set velocity only: 10 steps × 0.02 s × 3 = 0.6.
    rb->AddForce({0, 1000}, ForceMode2D::Impulse);
    physics->SetGravity({0, -10});
    float x = rb->transform->Position().x;
    Steps(10);
    EXPECT_NEAR(rb->Velocity().x, 3, 1e-5f);
    EXPECT_NEAR(rb->Velocity().y, 0, 1e-5f);
    EXPECT_NEAR(rb->transform->Position().x - x, 0.6f, 1e-4f);
}

TEST_F(PhysicsTest, GravityScaleAndDragShapeTheFall) {
    physics->SetGravity({0, -10});
    Rigidbody2D* heavy = Body("heavy", {0, 0}, RigidbodyType2D::Dynamic);
    heavy->SetGravityScale(2);
    Rigidbody2D* floating = Body("floating", {5, 0}, RigidbodyType2D::Dynamic);
    floating->SetGravityScale(0);
    floating->SetDrag(10);
    floating->SetVelocity({0, 4});
    Steps(1);
    EXPECT_NEAR(heavy->Velocity().y, -0.4f, 1e-5f);
    // Drag divides the velocity by 1 + dt × drag, so 4 becomes 4 / 1.2 = 3.333. Multiplying by 1 -
    // dt × drag would give 3.2 and fail, since the tolerance is 1e-4.
    EXPECT_NEAR(floating->Velocity().y, 4 / (1 + 0.02f * 10), 1e-4f);
}

TEST_F(PhysicsTest, WritingTheTransformMovesTheBody) {
    physics->SetGravity({0, 0});
    Rigidbody2D* rb = Body("fighter", {0, 0}, RigidbodyType2D::Dynamic);
    rb->SetVelocity({1, 0});
    Steps(1);
    rb->transform->SetPosition({10, 4, 0});
    Steps(1);
    // The written position becomes the start of the next step and the velocity survives the move:
    // 10 + 1 × 0.02 = 10.02.
    EXPECT_NEAR(rb->Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->transform->Position().y, 4, 1e-5f);
}

// A kinematic body meets no static body in Box2D; our overlap pass finds the pair anyway.
TEST_F(PhysicsTest, KinematicFighterInAStaticTriggerEntersOnceAndStaysInside) {
    BoxCollider2D* zone = Static("hazard", {0, 0}, {4, 4}, 0, true);
    // Both sides carry a recorder, because the zone has to be told about the fighter just as the
    // fighter is told about the zone.
    zone->gameObject->AddComponent<Recorder>();
    Rigidbody2D* fighter = Body("fighter", {0, 0}, RigidbodyType2D::Kinematic);
    Steps(1);
    EXPECT_EQ(Log(fighter).seen, (Seen{"enter hazard"}));
    EXPECT_EQ(Log(zone).seen, (Seen{"enter fighter"}));
    // A pair that was found anew in each step would write an enter a hundred times over. The list
    // must stay at one.
    Steps(100);  // 2 s
    EXPECT_EQ(Log(fighter).seen, (Seen{"enter hazard"}));
    EXPECT_EQ(physics->TriggerPairCount(), 1u);
    // The zone covers this point too but lies on layer 0, so the mask of layer 10 leaves only the
    // fighter's collider.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1u << 10),
              fighter->gameObject->GetComponent<Collider2D>());
}

// Box2D pairs no two non-dynamic bodies; trigger pairs must not depend on that. Each case stands
// apart from the others, two unit boxes on one spot.
TEST_F(PhysicsTest, TriggersMeetWhateverTheBodyTypes) {
    enum class Kind { None, Static, Kinematic, Dynamic };  // None: a collider without a body
    struct Side {
        Kind kind;
        bool trigger;
        int layer = 10;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool meet;
    };
    platform::PhysicsSettings2D settings = ShippedLayers();
    // Used by the last row alone: layer 27 ignores layer 0, so those two must stay silent although
    // they overlap. The other rows put both sides on layer 10, which is not in the list.
    settings.collisions.push_back({"Teleport", {"Default"}});
    ASSERT_TRUE(physics->Configure(settings));
    physics->SetGravity({0, 0});
    // clang-format off
    const std::vector<Case> cases = {
        {"kinematic trigger, kinematic body", {Kind::Kinematic, true}, {Kind::Kinematic, false}, true},
        {"kinematic trigger, kinematic trigger", {Kind::Kinematic, true}, {Kind::Kinematic, true}, true},
        {"kinematic trigger, static collider", {Kind::Kinematic, true}, {Kind::None, false}, true},
        {"static trigger, kinematic body", {Kind::None, true}, {Kind::Kinematic, false}, true},
        {"static body's trigger, kinematic body", {Kind::Static, true}, {Kind::Kinematic, false}, true},
        {"dynamic body, kinematic trigger", {Kind::Dynamic, false}, {Kind::Kinematic, true}, true},
        {"kinematic trigger, dynamic trigger", {Kind::Kinematic, true}, {Kind::Dynamic, true}, true},
        {"solid kinematic bodies", {Kind::Kinematic, false}, {Kind::Kinematic, false}, false},
        {"static trigger, static collider", {Kind::None, true}, {Kind::None, false}, false},
        {"layers that do not meet", {Kind::Kinematic, true, 27}, {Kind::Kinematic, false, 0}, false},
    };
    // clang-format on
    auto make = [](const char* name, const Side& side, Vector2 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition(at);
        o->SetLayer(side.layer);
        // A side of kind None gets no body at all, while Static gets one of static type. Both have
        // to meet a kinematic body in the same way.
        if (side.kind != Kind::None) {
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetBodyType(side.kind == Kind::Static      ? RigidbodyType2D::Static
                            : side.kind == Kind::Kinematic ? RigidbodyType2D::Kinematic
                                                           : RigidbodyType2D::Dynamic);
        }
        o->AddComponent<BoxCollider2D>()->SetIsTrigger(side.trigger);
        return o->AddComponent<Recorder>();
    };
    std::vector<std::pair<Recorder*, Recorder*>> made;
    for (size_t i = 0; i < cases.size(); ++i) {
        Vector2 at{10.0f * static_cast<float>(i), 0};
        made.emplace_back(make("a", cases[i].a, at), make("b", cases[i].b, at));
    }
    // All pairs begin to overlap in the first step. The four further steps would show a repeated
    // enter.
    Steps(5);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Both sides must agree. Where no meeting is expected, the log has to be empty, so a solid
        // "hit" entry would fail the row too.
        EXPECT_EQ(made[i].first->seen, cases[i].meet ? Seen{"enter b"} : Seen{});
        EXPECT_EQ(made[i].second->seen, cases[i].meet ? Seen{"enter a"} : Seen{});
    }
}

// A standing fighter (kinematic) under a copy's kinematic hit box: what ends the pair raises one
// exit, and what changes only the body's type raises nothing.
TEST_F(PhysicsTest, KinematicTriggerPairEndsOnceAndSurvivesABodyTypeChange) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D* fighter, BoxCollider2D* hitBox)> then;
        Seen fighterSees;
    };
    platform::PhysicsSettings2D settings = ShippedLayers();
    // Needed for the row that moves the fighter to layer 27: the hit box is on layer 12, and this
    // entry makes the two ignore each other.
    settings.collisions.push_back({"Teleport", {"T1"}});
    ASSERT_TRUE(physics->Configure(settings));
    physics->SetGravity({0, 0});
    // clang-format off
    const std::vector<Case> cases = {
        {"hit box switched off", [](Rigidbody2D*, BoxCollider2D* h) { h->SetEnabled(false); }, {"enter hit box", "exit hit box"}},
        {"fighter's collider switched off", [](Rigidbody2D* f, BoxCollider2D*) { f->gameObject->GetComponent<Collider2D>()->SetEnabled(false); }, {"enter hit box", "exit hit box"}},
        {"hit box destroyed", [](Rigidbody2D*, BoxCollider2D* h) { GameObject::Destroy(h->gameObject); }, {"enter hit box", "exit hit box"}},
        {"copy destroyed", [](Rigidbody2D*, BoxCollider2D* h) { GameObject::Destroy(h->AttachedRigidbody()->gameObject); }, {"enter hit box", "exit hit box"}},
        {"fighter on a layer the hit box does not meet", [](Rigidbody2D* f, BoxCollider2D*) { f->gameObject->SetLayer(27); }, {"enter hit box", "exit hit box"}},
        {"fighter jumps: dynamic", [](Rigidbody2D* f, BoxCollider2D*) { f->SetBodyType(RigidbodyType2D::Dynamic); }, {"enter hit box"}},
        {"fighter jumps and lands", [](Rigidbody2D* f, BoxCollider2D*) { f->SetIsKinematic(false); f->SetIsKinematic(true); }, {"enter hit box"}},
        {"copy made dynamic", [](Rigidbody2D*, BoxCollider2D* h) { h->AttachedRigidbody()->SetBodyType(RigidbodyType2D::Dynamic); }, {"enter hit box"}},
    };
    // clang-format on
    std::vector<Rigidbody2D*> fighters;
    std::vector<BoxCollider2D*> hitBoxes;
    for (size_t i = 0; i < cases.size(); ++i) {
        Vector2 at{10.0f * static_cast<float>(i), 0};
        fighters.push_back(Body("fighter", at, RigidbodyType2D::Kinematic));
        GameObject* copy = GameObject::Create("copy");
        // The copy stands 0.6 to the right and its box is shifted back by 0.3, so the box is
        // centred 0.3 from the fighter. It reaches from -0.2 to 0.8 and overlaps the fighter's
        // circle, which ends at 0.5.
        copy->transform.SetPosition(at + Vector2{0.6f, 0});
        copy->SetLayer(11);
        copy->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
        // The hit box is a child without a body, so its collider belongs to the copy's body. Two
        // rows reach the copy through that link, one to destroy it and one to change its type.
        GameObject* hit = GameObject::Create("hit box", &copy->transform);
        hit->SetLayer(12);
        auto* box = hit->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetOffset({-0.3f, 0});
        hitBoxes.push_back(box);
    }
    Steps(1);
    // The changes are all made in the same gap between two steps, after every pair has entered.
    // The five steps that follow would reveal a second exit or a fresh enter.
    for (size_t i = 0; i < cases.size(); ++i) cases[i].then(fighters[i], hitBoxes[i]);
    Steps(5);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Log(fighters[i]).seen, cases[i].fighterSees);
    }
    // Five of the eight rows end their pair and three only change a body's type, so three pairs
    // must still be alive. The count also catches a pair that was dropped without an exit.
    EXPECT_EQ(physics->TriggerPairCount(), 3u);  // the body-type cases
}

TEST_F(PhysicsTest, HitBoxSwitchedOffAndOnWhileOverlappingRaisesASecondEnter) {
    Rigidbody2D* victim = Body("victim", {0, 0}, RigidbodyType2D::Kinematic);
    BoxCollider2D* hitBox = Static("hit box", {0.3f, 0}, {0.5f, 0.5f}, 13, true);
    Steps(1);
    hitBox->SetEnabled(false);
    // The exit goes out at once, before any step.
    EXPECT_EQ(Log(victim).seen, (Seen{"enter hit box", "exit hit box"}));
    hitBox->SetEnabled(true);
    // An enter waits for the next step, unlike the exit above, which was delivered inside
    // SetEnabled.
    Steps(1);
    EXPECT_EQ(Log(victim).seen, (Seen{"enter hit box", "exit hit box", "enter hit box"}));
    // Off and on again between two steps: the exit, then a fresh enter.
    hitBox->SetEnabled(false);
    hitBox->SetEnabled(true);
    Steps(1);
    // The log now reads enter, exit, enter, exit, enter. If the quick off and on went unnoticed it
    // would hold three entries.
    EXPECT_EQ(Log(victim).seen.size(), 5u);
    EXPECT_EQ(Log(victim).seen.back(), "enter hit box");
}

TEST_F(PhysicsTest, ShotMovedByItsTransformEntersAndLeavesATrigger) {
    BoxCollider2D* zone = Static("zone", {5, 0}, {1, 1}, 0, true);
    zone->gameObject->AddComponent<Recorder>();
    GameObject* shot = GameObject::Create("shot");
    shot->SetLayer(18);
    shot->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
    auto* shape = shot->AddComponent<CircleCollider2D>();
    shape->SetRadius(0.2f);
    shape->SetIsTrigger(true);
    Steps(1);
    // The shot still sits at the origin with radius 0.2, far from the zone that begins at x 4.5.
    EXPECT_TRUE(Log(zone).seen.empty());
    // The shot has no velocity. Writing its transform is the only thing that moves it, both into
    // the zone and out of it.
    shot->transform.SetPosition({5, 0.2f, 0});
    Steps(1);
    EXPECT_EQ(Log(zone).seen, (Seen{"enter shot"}));
    shot->transform.SetPosition({9, 0, 0});
    Steps(1);
    EXPECT_EQ(Log(zone).seen, (Seen{"enter shot", "exit shot"}));
}

// A fighter standing still long enough goes to sleep in Box2D; what changes around it still
// reaches it: a static trigger switched on, moved onto it or away from it, its own layer, its own
// hit box switched on.
TEST_F(PhysicsTest, AFighterAtRestStillSeesWhatChangesAroundIt) {
    struct Case {
        const char* name;
        bool zoneOnAtStart;
        Vector2 zoneAt;
        int fighterLayer;
        std::function<void(Rigidbody2D* fighter, BoxCollider2D* zone)> change;
        Seen seen;
    };
    const Case cases[] = {
        {"a zone switched on over it",
         false,
         {0, 0},
         10,
         [](Rigidbody2D*, BoxCollider2D* zone) { zone->SetEnabled(true); },
         {"enter zone"}},
        {"a zone moved onto it",
         true,
         {6, 0},
         10,
         [](Rigidbody2D*, BoxCollider2D* zone) {
             zone->transform->SetPosition({0, 0, 0});
         },
         {"enter zone"}},
        {"a zone moved away from it",
         true,
         {0, 0},
         10,
         [](Rigidbody2D*, BoxCollider2D* zone) {
             zone->transform->SetPosition({6, 0, 0});
         },
         {"enter zone", "exit zone"}},
        {"its layer now meets the zone",
         true,
         {0, 0},
         27,
         [](Rigidbody2D* fighter, BoxCollider2D*) { fighter->gameObject->SetLayer(10); },
         {"enter zone"}},
        {"its hit box switched on in the zone",
         true,
         {1.5f, 0},
         10,
         [](Rigidbody2D* fighter, BoxCollider2D*) {
             auto* hitBox = fighter->gameObject->AddComponent<BoxCollider2D>();
             // In this row the zone covers x 1 to 2 and the fighter's circle ends at 0.5, so they
             // do not touch at first. The new box covers x 1.25 to 1.75 and lies wholly within the
             // zone.
             hitBox->SetOffset({1.5f, 0});
             hitBox->SetSize({0.5f, 0.5f});
             hitBox->SetIsTrigger(true);
         },
         {"enter zone"}},
    };
    platform::PhysicsSettings2D settings = ShippedLayers();
    // For the row whose fighter starts on layer 27 inside the zone: the two ignore each other
    // until the change puts the fighter on layer 10.
    settings.collisions.push_back({"Teleport", {"Default"}});
    ASSERT_TRUE(physics->Configure(settings));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider2D* zone = Static("zone", c.zoneAt, {1, 1}, 0, true);
        // Set before the first step, so a zone that starts switched off has had no chance to enter
        // anything.
        zone->SetEnabled(c.zoneOnAtStart);
        Rigidbody2D* fighter = Body("fighter", {0, 0}, RigidbodyType2D::Kinematic, c.fighterLayer);
        Steps(60);  // over a second at rest: asleep
        c.change(fighter, zone);
        Steps(2);
        EXPECT_EQ(Log(fighter).seen, c.seen);
        // Zone and fighter are removed, and a step is run, before the next row. Otherwise an old
        // zone at the origin would also overlap the next fighter and add an entry to its log.
        GameObject::Destroy(zone->gameObject);
        GameObject::Destroy(fighter->gameObject);
        Steps(1);
    }
}

// A kinematic body is not pushed: a dynamic body that runs into its solid collider stops there,
// and the kinematic one stays where it is.
TEST_F(PhysicsTest, ADynamicBodyStopsAtAKinematicOneThatStaysPut) {
    physics->SetGravity({0, 0});
    Rigidbody2D* wall = Body("wall", {0, 0}, RigidbodyType2D::Kinematic);
    Rigidbody2D* runner = Body("runner", {-3, 0}, RigidbodyType2D::Dynamic);
    runner->SetMass(5);
    runner->SetVelocity({6, 0});
    // Unhindered, the runner would travel 6 units in this second and end at x 3. Two circles of
    // radius 0.5 touch when their centres are 1 apart, so it has to stop at x -1.
    Steps(50);
    // Compared exactly, not within a tolerance: a kinematic body must not give way even by a
    // rounding error.
    EXPECT_EQ(wall->transform->Position().x, 0.0f);
    EXPECT_EQ(wall->Velocity().x, 0.0f);
    EXPECT_NEAR(runner->transform->Position().x, -1, 0.05f) << "the runner touches the wall";
    EXPECT_NEAR(runner->Velocity().x, 0, 1e-3f);
    EXPECT_EQ(Log(runner).seen, (Seen{"hit wall"}));
}

// A kinematic body moved by its transform is where it was put after the next step, exactly, both
// a step's travel away (carried there within the step) and further (put there).
TEST_F(PhysicsTest, AKinematicBodyMovedByItsTransformIsExactlyWhereItWasPut) {
    // Two short moves near the origin, one long jump into the zone, and a short move that stays
    // inside it. The zone covers x 24.75 to 25.25 and y 2.75 to 3.25, so the last target is no
    // exit and exactly one enter is expected.
    const Vector2 targets[] = {{0.05f, 0.01f}, {0.3f, -0.2f}, {25, 3}, {24.9f, 3.1f}};
    BoxCollider2D* zone = Static("zone", {25, 3}, {0.5f, 0.5f}, 0, true);
    zone->gameObject->AddComponent<Recorder>();
    Rigidbody2D* shot = Body("shot", {0, 0}, RigidbodyType2D::Kinematic, 10, 0.1f);
    Steps(1);
    for (Vector2 target : targets) {
        shot->transform->SetPosition(Vector3(target));
        Steps(1);
        // The transform has to hold the very floats that were written, whereas the body's own
        // position below may differ by up to 1e-4.
        EXPECT_EQ(shot->transform->Position().x, target.x);
        EXPECT_EQ(shot->transform->Position().y, target.y);
        EXPECT_NEAR(shot->Position().x, target.x, 1e-4f);
        EXPECT_EQ(shot->Velocity().x, 0.0f) << "it keeps no velocity of the move";
    }
    EXPECT_EQ(Log(zone).seen, (Seen{"enter shot"}));
}

// As a shot's head flies under its root: the step leaves the written local values alone, so a
// turned and scaled parent does not make them drift with rounding step after step.
TEST_F(PhysicsTest, AKinematicChildMovedByItsLocalPositionKeepsItExactly) {
    GameObject* root = GameObject::Create("root");
    root->transform.SetPosition(Vector3{1.3f, -0.7f, 0});
    root->transform.SetRotationZ(33);
    root->transform.SetLocalScale({-1.7f, 0.9f, 1});
    Rigidbody2D* head = Body("head", {0, 0}, RigidbodyType2D::Kinematic, 10, 0.1f);
    // Passing false keeps the local values as they are, so the head takes on the parent's turn,
    // mirrored scale and offset.
    head->transform->SetParent(&root->transform, false);
    Vector3 local{0.1f, 0.2f, 0};
    head->transform->SetLocalPosition(local);
    Steps(1);
    for (int i = 0; i < 40; ++i) {
        local.x += 0.137f;
        local.y -= 0.011f;
        head->transform->SetLocalPosition(local);
        Steps(1);
        // Fatal, so the test stops at the first step that drifts and names it, rather than
        // reporting every later step as well.
        ASSERT_EQ(head->transform->LocalPosition().x, local.x) << "step " << i;
        ASSERT_EQ(head->transform->LocalPosition().y, local.y) << "step " << i;
    }
    // The body still has to be where the parent's transform puts those local values. Leaving the
    // transform alone must not mean that the body stays behind.
    Vector3 world = head->transform->Position();
    EXPECT_NEAR(head->Position().x, world.x, 1e-4f);
    EXPECT_NEAR(head->Position().y, world.y, 1e-4f);
}

TEST_F(PhysicsTest, DestroyWhileOverlappingRaisesOneExitOnTheSurvivor) {
    Rigidbody2D* fighter = Body("fighter", {0, 0}, RigidbodyType2D::Kinematic);
    BoxCollider2D* pickup = Static("pickup", {0, 0}, {1, 1}, 0, true);
    pickup->gameObject->AddComponent<Recorder>();
    Steps(1);
    GameObject::Destroy(pickup->gameObject);
    // The exit entry is built from the destroyed object's name, so that object must still be
    // readable when the callback runs. The further steps would show a second exit.
    Steps(3);
    EXPECT_EQ(Log(fighter).seen, (Seen{"enter pickup", "exit pickup"}));
    EXPECT_EQ(physics->TriggerPairCount(), 0u);
}

TEST_F(PhysicsTest, LayerChangeEndsThePairAndTheReturnStartsANewOne) {
    platform::PhysicsSettings2D settings = ShippedLayers();
    settings.collisions.push_back({"Teleport", {"Default"}});
    ASSERT_TRUE(physics->Configure(settings));
    physics->SetGravity({0, 0});
    Static("zone", {0, 0}, {2, 2}, 0, true);
    Rigidbody2D* fighter = Body("fighter", {0, 0}, RigidbodyType2D::Kinematic);
    Steps(1);
    // The fighter never moves in this test. The overlap lasts throughout, and the layers alone
    // decide whether the pair exists.
    fighter->gameObject->SetLayer(27);
    Steps(1);
    fighter->gameObject->SetLayer(10);
    Steps(1);
    EXPECT_EQ(Log(fighter).seen, (Seen{"enter zone", "exit zone", "enter zone"}));
}

TEST_F(PhysicsTest, ContactsComeAfterThePhysicsStepCallbacks) {
    struct StepWatcher : platform::Behaviour {
        StepWatcher() : Behaviour(kFixedUpdate) {}
        std::vector<std::string>* order = nullptr;
        void FixedUpdate() override { order->push_back("step"); }
    };
    Rigidbody2D* fighter = Body("fighter", {0, 0}, RigidbodyType2D::Kinematic);
    std::vector<std::string> order;
    // The pointer must be set before the first tick, because the step callback writes through it
    // unchecked.
    fighter->gameObject->AddComponent<StepWatcher>()->order = &order;
    Log(fighter).onEnter = [&](Collider2D*) { order.push_back("enter"); };
    Static("zone", {0, 0}, {2, 2}, 0, true);
    Steps(1);
    // Game code that runs in FixedUpdate is therefore finished before it hears of the contacts of
    // the same step.
    EXPECT_EQ(order, (std::vector<std::string>{"step", "enter"}));
}

TEST_F(PhysicsTest, PairEndedBeforeItsEnterWentOutRaisesNothing) {
    struct SwitchOff : platform::Behaviour {
        SwitchOff() : Behaviour(kFixedUpdate) {}
        Collider2D* target = nullptr;
        void FixedUpdate() override { target->SetEnabled(false); }
    };
    Rigidbody2D* fighter = Body("fighter", {0, 0}, RigidbodyType2D::Kinematic);
    BoxCollider2D* zone = Static("zone", {0, 0}, {2, 2}, 0, true);
    // The zone switches itself off in FixedUpdate, which runs before contacts are delivered. The
    // fighter must see neither an enter nor a lone exit, so handlers can count on an exit being
    // preceded by its enter.
    zone->gameObject->AddComponent<SwitchOff>()->target = zone;
    Steps(2);
    EXPECT_TRUE(Log(fighter).seen.empty());
}

// Thousands of colliders leaving at once (a scene of many fighters unloading) cost each about the
// same, however many there are: eight times as many take about eight times as long. A walk over
// every collider and every pair at each removal made it some sixty times.
TEST_F(PhysicsTest, CollidersLeaveTheWorldInTimeProportionalToTheirNumber) {
    physics->SetGravity({0, 0});
    auto secondsToSwitchOff = [&](int n) {
        // Four triggers on moving bodies over a field of n solid boxes: 4 × n pairs, and the
        // triggers' 6 among themselves.
        std::vector<GameObject*> objects;
        std::vector<BoxCollider2D*> boxes;
        for (int i = 0; i < n; ++i) {
            // A grid 100 wide with a spacing of 0.1 and boxes of 0.05, so the boxes do not touch
            // one another. With 8,000 of them it reaches up to y 7.9.
            boxes.push_back(Static("box", {(i % 100) * 0.1f, (i / 100) * 0.1f}, {0.05f, 0.05f}));
            objects.push_back(boxes.back()->gameObject);
        }
        for (int k = 0; k < 4; ++k) {
            GameObject* o = GameObject::Create("zone");
            o->transform.SetPosition({5, 5});
            o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            auto* zone = o->AddComponent<BoxCollider2D>();
            // Centred on (5, 5), this covers x -5 to 15 and a height of 2,000, which holds the
            // whole grid for either size of field.
            zone->SetSize({20, 2000});
            zone->SetIsTrigger(true);
            objects.push_back(o);
        }
        Steps(1);
        // Confirms the load before it is timed: 4,006 pairs for 1,000 boxes and 32,006 for 8,000.
        EXPECT_EQ(physics->TriggerPairCount(), static_cast<size_t>(4 * n + 6));
        auto start = std::chrono::steady_clock::now();
        // Only this loop is timed, so creating and destroying the objects do not blur the
        // measurement. Each call ends the four pairs of its box.
        for (BoxCollider2D* box : boxes) box->SetEnabled(false);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(physics->TriggerPairCount(), 6u);
        for (GameObject* o : objects) GameObject::Destroy(o);
        // Clears the world so that the next run starts with the same load and its pair count comes
        // out right.
        Steps(1);
        return took.count();
    };
    // The best of three runs of each: a busy machine slows some runs, never speeds one up.
    auto best = [&](int n) {
        double least = std::numeric_limits<double>::infinity();
        for (int run = 0; run < 3; ++run) least = std::min(least, secondsToSwitchOff(n));
        return least;
    };
    const double few = best(1000), many = best(8000);
    RecordProperty("seconds_1000", std::to_string(few));
    RecordProperty("seconds_8000", std::to_string(many));
    // Proportional cost gives a ratio near 8 and a cost that grows with the square gives 64. The
    // limit of 24 leaves three times the expected value for noise and still rejects the latter.
    EXPECT_LT(many / few, 24.0) << few << " s for 1,000, " << many << " s for 8,000";
}

TEST_F(PhysicsTest, SolidCollidersOnLayersThatDoNotMeetPassThrough) {
    platform::PhysicsSettings2D settings = ShippedLayers();
    settings.gravity = {0, -10};
    settings.collisions.push_back({"Dead", {"Default"}});
    ASSERT_TRUE(physics->Configure(settings));
    Static("ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* ghost = Body("ghost", {0, 1}, RigidbodyType2D::Dynamic, 19);
    Steps(60);
    // The ground's underside is at y -1. Landing would leave the ghost at 0.5, while 1.2 s of free
    // fall takes it about 7 units down and well past the slab.
    EXPECT_LT(ghost->transform->Position().y, -1.0f);
    EXPECT_TRUE(Log(ghost).seen.empty());
}

// Sixteen fighters and a rain of shots over a ground, 600 steps, twice: the positions must
// repeat bit for bit.
uint64_t RunScene() {
    // Each call has its own engine, destroyed on return, so nothing carries over from one run to
    // the next. The world is asked for after it, since it depends on the engine being there.
    platform::Engine engine;
    PhysicsWorld2D& physics = PhysicsWorld2D::Require();
    physics.SetGravity({0, -9.81f});
    GameObject* ground = GameObject::Create("ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({60, 1});
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 16; ++i) {
        GameObject* o = GameObject::Create("fighter");
        o->SetLayer(10);
        // Start heights differ in a cycle of five and velocities in a cycle of three, and every
        // other body may turn, so the bodies land at different times and in different ways.
        o->transform.SetPosition(
            {-15.0f + 2.0f * static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i % 5), 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(i % 2 == 0);
        o->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1});
        rb->SetVelocity({i % 3 == 0 ? 2.0f : -1.5f, 3});
        bodies.push_back(rb);
    }
    uint64_t hash = 1469598103934665603ull;
    // Mixes the raw bits of the float, so even 0.0 and -0.0 count as different. Each value is
    // folded into the result so far, which makes the order matter, and the unsigned product wraps
    // as the language defines.
    auto mix = [&hash](float v) { hash = (hash ^ std::bit_cast<uint32_t>(v)) * 1099511628211ull; };
    for (int step = 0; step < 600; ++step) {
        // Twelve shoves in 600 steps, to the left for even bodies and to the right for odd ones,
        // keep the scene moving instead of letting it settle early.
        if (step % 50 == 0)
            for (size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->AddForce({i % 2 ? 40.0f : -40.0f, 200}, ForceMode2D::Force);
        engine.Tick(kStep);
        for (Rigidbody2D* rb : bodies) {
            Vector3 p = rb->transform->Position();
            mix(p.x);
            mix(p.y);
            mix(rb->transform->RotationZ());
        }
    }
    return hash;
}

// A plain test without the engine fixture, because each run makes an engine of its own.
TEST(PhysicsDeterminism, SixHundredStepsRepeatBitForBit) {
    uint64_t first = RunScene();
    uint64_t second = RunScene();
    EXPECT_EQ(first, second);
}

// ---- queries -----------------------------------------------------------------------------------

// A small level: ground from x -10 to 10 (top at y 0), a wall from x 4.5 to 5.5 (y 0 to 2), the
// death zone under it all, a copy's hit box (a trigger on T1) at x -3, a tile on the layer
// queries skip by default, the casting fighter at (0, 0.5), and a block 4 wide far out at
// (1e7, 1e7), where floats step by 1.
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        auto settings =
            platform::LoadPhysicsSettings(testing_support::SourceDataDir() / "physics.json");
        // Not fatal, since fatal assertions cannot be used in a constructor. If loading fails the
        // tests still run, against a world that was never configured.
        EXPECT_TRUE(settings && physics->Configure(settings.Value()));
        physics->SetGravity({0, 0});
        Static("ground", {0, -0.5f}, {20, 1})->gameObject->SetTag("Ground");
        Static("wall", {5, 1}, {1, 2});
        Static("death", {0, -10}, {40, 1}, 9);
        BoxCollider2D* hitBox = Static("hit box", {-3, 0.5f}, {0.5f, 1}, 12, true);
        hitBox->gameObject->SetTag("OpponentCollider");
        Static("hidden", {0, 6}, {2, 0.5f}, 2);
        Static("far", {1e7f, 1e7f}, {4, 4});
        caster = Body("caster", {0, 0.5f}, RigidbodyType2D::Kinematic)->gameObject;
        // One step is run on the finished level before any query is made. With gravity at 0 and a
        // kinematic caster nothing moves in it.
        Steps(1);
    }
    GameObject* caster = nullptr;
};

struct QueryCase {
    const char* query;
    std::function<platform::RaycastHit2D(GameObject* caster)> run;
    const char* expected;  // object hit, or nullptr for none
    Vector2 point;
    // A negative value marks an overlap row, for which point and distance are not compared.
    float distance;
    // A box meeting a face touches it along an edge: the point may lie anywhere on it.
    Vector2 slack{0.02f, 0.02f};
};

TEST_F(QueryTest, ProbeTable) {
    // Names layer 0 alone, which leaves out the caster, the death zone and the hit box. A mask of
    // 0 means the default query mask instead, so those rows can also find the caster unless it is
    // passed in to be skipped.
    const uint32_t kDefault = 1u << 0;
    const uint32_t kTeams = physics->Layers().GetMask({"T1", "T2"});
    // Wraps an overlap's collider as a hit so that casts and overlaps fit in one table. The layer
    // field keeps its initial value and is compared later all the same. The overlap rows here look
    // only at layer 0.
    auto overlap = [](Collider2D* c) {
        platform::RaycastHit2D hit;
        if (c) {
            hit.collider = c;
            hit.gameObject = c->gameObject;
        }
        return hit;
    };
    // Casts measure how far the shape's centre travels. In Q5 a box 0.45 high starts at y 1.2 and
    // stops after 1.2 - 0.225 = 0.975, and in Q6 a circle of 0.3 starting at x 3.8 meets the wall
    // at 4.5 after 0.7 - 0.3 = 0.4. The diagonal ray of Q12 has 0.9 to go in x and so covers 0.9 ×
    // 1.4142 = 1.2728.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // clang-format off
    const std::vector<QueryCase> cases = {
        {"Q1 ray down 10 from (1,3)", [&](GameObject*) { return Physics2D::Raycast({1, 3}, {0, -1}, 10, kDefault); }, "ground", {1, 0}, 3},
        {"Q1 ray down 2 from (1,3) falls short", [&](GameObject*) { return Physics2D::Raycast({1, 3}, {0, -1}, 2, kDefault); }, nullptr, {}, 0},
        {"Q2 ray right, mask 0, skips the caster", [&](GameObject* c) { return Physics2D::Raycast({0, 0.5f}, {1, 0}, 20, 0, c); }, "wall", {4.5f, 0.5f}, 4.5f},
        {"Q2 ray right without caster starts inside it", [&](GameObject*) { return Physics2D::Raycast({0, 0.5f}, {1, 0}, 20, 0); }, "caster", {0, 0.5f}, 0},
        {"Q3 floor below (2,5)", [&](GameObject*) { return Physics2D::Raycast({2, 5}, {0, -1}, 100, kDefault); }, "ground", {2, 0}, 5},
        {"Q3 no floor below (30,5)", [&](GameObject*) { return Physics2D::Raycast({30, 5}, {0, -1}, 100, kDefault); }, nullptr, {}, 0},
        {"Q4 box overlap in the wall", [&](GameObject*) { return overlap(Physics2D::OverlapBox({5, 1}, {0.2f, 0.2f}, 0, kDefault)); }, "wall", {}, -1},
        {"Q4 box overlap in the air", [&](GameObject*) { return overlap(Physics2D::OverlapBox({8, 3}, {0.2f, 0.2f}, 0, kDefault)); }, nullptr, {}, 0},
        {"Q5 box cast down 2", [&](GameObject*) { return Physics2D::BoxCast({2, 1.2f}, Vector2{0.4f, 0.4f} + Vector2{0.05f, 0.05f}, 0, {0, -1}, 2, kDefault); }, "ground", {2, 0}, 0.975f, {0.25f, 0.02f}},
        {"Q6 circle cast +x 1", [&](GameObject*) { return Physics2D::CircleCast({3.8f, 0.5f}, 0.2f + 0.1f, {1, 0}, 1, kDefault); }, "wall", {4.5f, 0.5f}, 0.4f},
        {"Q6 circle cast +x 1 falls short", [&](GameObject*) { return Physics2D::CircleCast({2, 0.5f}, 0.3f, {1, 0}, 1, kDefault); }, nullptr, {}, 0},
        {"Q7 circle overlap at the feet", [&](GameObject*) { return overlap(Physics2D::OverlapCircle({1, 0.05f}, 0.1f, kDefault)); }, "ground", {}, -1},
        {"Q7 circle overlap above the ground", [&](GameObject*) { return overlap(Physics2D::OverlapCircle({1, 0.3f}, 0.1f, kDefault)); }, nullptr, {}, 0},
        {"Q8 melee box cast left finds the hit box trigger", [&](GameObject*) { return Physics2D::BoxCast({-2, 0.35f}, {0.25f, 0.4f}, 0, {-1, 0}, 0.75f, kTeams); }, "hit box", {-2.75f, 0.35f}, 0.625f, {0.02f, 0.2f}},
        {"Q8 melee box cast short of it", [&](GameObject*) { return Physics2D::BoxCast({-2, 0.35f}, {0.25f, 0.4f}, 0, {-1, 0}, 0.3f, kTeams); }, nullptr, {}, 0},
        {"Q9 wall ray 0.6", [&](GameObject*) { return Physics2D::Raycast({4, 0.5f}, {1, 0}, 0.6f, kDefault); }, "wall", {4.5f, 0.5f}, 0.5f},
        {"Q9 wall ray 0.4", [&](GameObject*) { return Physics2D::Raycast({4, 0.5f}, {1, 0}, 0.4f, kDefault); }, nullptr, {}, 0},
        {"Q10 ground ray down 5", [&](GameObject*) { return Physics2D::Raycast({1, 0.1f}, {0, -1}, 5, kDefault); }, "ground", {1, 0}, 0.1f},
        {"Q11 small-move check in the wall", [&](GameObject*) { return overlap(Physics2D::OverlapCircle(Vector2{5, 0.2f} + Vector2{0, 0.7f}, 0.1f, kDefault)); }, "wall", {}, -1},
        {"Q12 diagonal ray 1.5 into the wall", [&](GameObject*) { return Physics2D::Raycast({3.6f, 0.2f}, Vector2{1, 1}.Normalized(), 1.5f, kDefault); }, "wall", {4.5f, 1.1f}, 1.2728f},
        {"Q12 ray down 20 off the edge meets Death", [&](GameObject*) { return Physics2D::Raycast({12, 0}, {0, -1}, 20, 0); }, "death", {12, -9.5f}, 9.5f},
        {"Q13 unbounded ray", [&](GameObject*) { return Physics2D::Raycast({12, 0}, {0, -1}, inf, 0); }, "death", {12, -9.5f}, 9.5f},
        {"mask 0 skips IgnoreQueries", [&](GameObject*) { return Physics2D::Raycast({0, 10}, {0, -1}, 5, 0); }, nullptr, {}, 0},
        {"an explicit mask finds it", [&](GameObject*) { return Physics2D::Raycast({0, 10}, {0, -1}, 5, 1u << 2); }, "hidden", {0, 6.25f}, 3.75f},
        {"zero-length ray", [&](GameObject*) { return Physics2D::Raycast({1, 3}, {0, -1}, 0, kDefault); }, nullptr, {}, 0},
        {"zero-direction cast", [&](GameObject*) { return Physics2D::CircleCast({1, 3}, 1, {0, 0}, 5, kDefault); }, nullptr, {}, 0},
        {"box cast starting in the wall", [&](GameObject*) { return Physics2D::BoxCast({5, 1}, {0.2f, 0.2f}, 0, {1, 0}, 1, kDefault); }, "wall", {5, 1}, 0},
        {"line cast", [&](GameObject*) { return Physics2D::Linecast({-8, 1}, {8, 1}, kDefault); }, "wall", {4.5f, 1}, 12.5f},
        // Degenerate queries find nothing and reach no tree: a ray or sweep too short to leave its
        // start in the floats far out, sizes of 0, numbers that are not finite.
        {"far out, a ray long enough still hits", [&](GameObject*) { return Physics2D::Raycast({1e7f - 4, 1e7f}, {1, 0}, 5, kDefault); }, "far", {1e7f - 2, 1e7f}, 2, {1, 1}},
        {"far out, a 0.35 ray ends where it starts", [&](GameObject*) { return Physics2D::Raycast({1e7f - 3, 1e7f}, {1, 0}, 0.35f, kDefault); }, nullptr, {}, 0},
        {"far out, a 0.3 circle cast ends where it starts", [&](GameObject*) { return Physics2D::CircleCast({1e7f - 3, 1e7f}, 0.2f, {1, 0}, 0.3f, kDefault); }, nullptr, {}, 0},
        {"box overlap of size 0", [&](GameObject*) { return overlap(Physics2D::OverlapBox({5, 1}, {0, 0}, 0, kDefault)); }, nullptr, {}, 0},
        {"box overlap with a side of 0", [&](GameObject*) { return overlap(Physics2D::OverlapBox({5, 1}, {0.2f, 0}, 0, kDefault)); }, nullptr, {}, 0},
        {"circle overlap of radius 0", [&](GameObject*) { return overlap(Physics2D::OverlapCircle({5, 1}, 0, kDefault)); }, nullptr, {}, 0},
        {"circle cast of radius 0", [&](GameObject*) { return Physics2D::CircleCast({3.8f, 0.5f}, 0, {1, 0}, 1, kDefault); }, nullptr, {}, 0},
        {"box cast of size 0", [&](GameObject*) { return Physics2D::BoxCast({2, 1.2f}, {0, 0}, 0, {0, -1}, 2, kDefault); }, nullptr, {}, 0},
        {"circle overlap of radius NaN", [&](GameObject*) { return overlap(Physics2D::OverlapCircle({5, 1}, nan, kDefault)); }, nullptr, {}, 0},
        {"box overlap of infinite size", [&](GameObject*) { return overlap(Physics2D::OverlapBox({5, 1}, {inf, inf}, 0, kDefault)); }, nullptr, {}, 0},
        {"box cast turned by NaN", [&](GameObject*) { return Physics2D::BoxCast({2, 1.2f}, {0.4f, 0.4f}, nan, {0, -1}, 2, kDefault); }, nullptr, {}, 0},
        {"ray with a NaN direction", [&](GameObject*) { return Physics2D::Raycast({1, 3}, {nan, -1}, 10, kDefault); }, nullptr, {}, 0},
        {"ray from an infinite origin", [&](GameObject*) { return Physics2D::Raycast({-inf, 3}, {1, 0}, 10, kDefault); }, nullptr, {}, 0},
        {"circle cast toward infinity", [&](GameObject*) { return Physics2D::CircleCast({3.8f, 0.5f}, 0.3f, {inf, 0}, 1, kDefault); }, nullptr, {}, 0},
        {"point overlap at NaN", [&](GameObject*) { return overlap(Physics2D::OverlapPoint({nan, 1}, kDefault)); }, nullptr, {}, 0},
    };
    // clang-format on
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.query);
        // The caster is handed to every row, but only a row that passes it on to the query has it
        // skipped.
        platform::RaycastHit2D hit = c.run(caster);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        // Fatal, because the lines below read through the hit's object pointer.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject->Name(), c.expected);
        EXPECT_EQ(hit.layer, hit.gameObject->Layer());
        if (c.distance < 0) continue;  // overlaps give no point
        EXPECT_NEAR(hit.point.x, c.point.x, c.slack.x);
        EXPECT_NEAR(hit.point.y, c.point.y, c.slack.y);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    }
}

TEST_F(QueryTest, HitsCarryTagLayerAndNormal) {
    // The mask is left out here. The floor is still the nearest, as the tile on layer 2 hangs at y
    // 6, above the start of the ray.
    auto floor = Physics2D::Raycast({1, 3}, {0, -1}, 10);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor.Tag(), "Ground");
    EXPECT_NEAR(floor.normal.y, 1, 1e-5f);
    auto melee = Physics2D::BoxCast({-2, 0.35f}, {0.25f, 0.4f}, 0, {-1, 0}, 0.75f,
                                    physics->Layers().GetMask({"T1"}));
    ASSERT_TRUE(melee);
    EXPECT_EQ(melee.Tag(), "OpponentCollider");
    EXPECT_EQ(melee.layer, 12);
    // The cast goes left and meets the right side of the hit box, so the normal points back toward
    // the start, in +x.
    EXPECT_NEAR(melee.normal.x, 1, 1e-3f);
    auto death = Physics2D::Raycast({12, 0}, {0, -1}, 20);
    EXPECT_EQ(death.layer, physics->Layers().NameToLayer("Death"));
    // An empty hit has no object to ask, and Tag() has to cope with that by giving an empty
    // string.
    EXPECT_EQ(platform::RaycastHit2D{}.Tag(), "");
}

TEST_F(PhysicsTest, ChildCollidersFollowTheBodyAndAMirroredParent) {
    physics->SetGravity({0, 0});
    GameObject* root = GameObject::Create("fighter");
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetIsKinematic(true);
    GameObject* visual = GameObject::Create("visual", &root->transform);
    GameObject* hit = GameObject::Create("hit box", &visual->transform);
    auto* box = hit->AddComponent<BoxCollider2D>();
    box->SetOffset({0.5f, 0});
    box->SetSize({0.2f, 0.2f});
    box->SetIsTrigger(true);
    hit->AddTag("PlayerTechnique");
    Steps(1);
    // The body is found two levels up, past an object that has neither a body nor a collider.
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), box);
    // Mirroring the middle object takes the box from x 0.5 to -0.5, although neither the box's own
    // values nor the body changed.
    visual->transform.SetLocalScale({-1, 1, 1});  // the fighter turns left
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0}), box);
    rb->SetVelocity({1, 0});
    // One second at speed 1 moves the root to x 1, and the mirrored box, 0.5 to its left, is back
    // at x 0.5.
    Steps(50);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), box);
    Collider2D* found = Physics2D::OverlapPoint({0.5f, 0});
    EXPECT_TRUE(found->gameObject->HasTag("PlayerTechnique"));
    // Adding a tag that is already there must not store it twice. Otherwise the removal below
    // would leave one behind.
    found->gameObject->AddTag("PlayerTechnique");
    EXPECT_EQ(found->gameObject->Tags().size(), 1u);
    found->gameObject->RemoveTag("PlayerTechnique");
    EXPECT_FALSE(found->gameObject->HasTag("PlayerTechnique"));
}

TEST_F(PhysicsTest, ABodyLongAtRestStillSeesAChildColliderJoinAndMoveAndItsOwnScaleChange) {
    physics->SetGravity({0, 0});
    GameObject* root = GameObject::Create("fighter");
    root->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
    auto* own = root->AddComponent<BoxCollider2D>();
    own->SetSize({0.2f, 0.2f});
    // The body gets a few quiet steps first, so what is tested is a change reaching a body that
    // has nothing else going on.
    Steps(3);
    GameObject* hit = GameObject::Create("hit box", &root->transform);
    hit->transform.SetLocalPosition({0, 1, 0});
    auto* box = hit->AddComponent<BoxCollider2D>();  // left at its first size: never rebuilt
    Steps(2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), box);
    // Nothing but the child's local position changes. The collider must leave its old place as
    // well as appear at the new one.
    hit->transform.SetLocalPosition({1, 0, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
    // Once the child has gone, the body's own scale still rebuilds its own collider.
    GameObject::Destroy(hit);
    Steps(3);
    // The body's own box is 0.2 wide and ends at x 0.1. Scaled by 3 it ends at 0.3, so the same
    // point at 0.25 is outside before and inside after.
    EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0}), nullptr);
    root->transform.SetLocalScale({3, 3, 1});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0}), own);
}

TEST_F(QueryTest, CasterExclusionCoversItsChildren) {
    GameObject* probe = GameObject::Create("probe", &caster->transform);
    probe->transform.SetLocalPosition({0.4f, 0, 0});
    probe->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    Steps(1);
    // The caster's own circle has radius 0.5 and covers this point as well as the child's does, so
    // both colliders have to be skipped for the result to be null.
    EXPECT_EQ(Physics2D::OverlapCircle({0.4f, 0.5f}, 0.05f, 0, caster), nullptr);
    // Passing the child skips the parent's collider too. The exclusion thus goes by the whole
    // fighter, not just by the given object and what hangs below it.
    EXPECT_EQ(Physics2D::OverlapCircle({0.4f, 0.5f}, 0.05f, 0, probe), nullptr);
    // The same query without an exclusion finds something, which proves that the two empty results
    // above come from the skipping and not from a query that misses.
    EXPECT_NE(Physics2D::OverlapCircle({0.4f, 0.5f}, 0.05f, 0), nullptr);
}

}  // namespace
