/*
 * Checks that 2D physics queries filtered by a layer mask return the nearest matching collider
 * while hundreds of boxes of other layers lie on or beside the same line. The fixture fills the
 * world with that crowd, and each test then adds boxes of the wanted layer, changes or moves them,
 * and casts a line along y 0 from x -1 to x 60. The candidates stand at different x, so the name
 * of the first hit tells which of them won. Motion goes through engine ticks of 0.02 s, while some
 * layer changes and destructions are queried with no tick in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "tests/support/TestEngine.h"

using platform::BoxCollider2D;
using platform::GameObject;
using platform::Physics2D;
using platform::PhysicsWorld2D;
using platform::Rigidbody2D;
using platform::RigidbodyType2D;
using platform::Vector2;
using testing_support::EngineTest;

namespace {

constexpr double kStep = 0.02;
constexpr int kWanted = 3;
constexpr int kCrowd = 11;
constexpr uint32_t kWantedMask = 1u << kWanted;

// Queries by layer in a world crowded with boxes of other layers, as beams cast among shots.
class LayerQueryTest : public EngineTest {
protected:
    LayerQueryTest() {
        PhysicsWorld2D::Require().SetGravity({0, 0});
        // Shots of another layer all along the line, nearer than anything wanted.
        for (int i = 0; i < 300; ++i) {
            // The shots run from x 0.5 to x 30.4. They drift 0.01 per step, up or down in turn,
            // and are 0.2 high, so they lie across y 0 for about the first ten steps.
            Rigidbody2D* shot = Kinematic("shot", {0.5f + 0.1f * i, 0}, kCrowd);
            shot->SetVelocity({0, i % 2 ? 0.5f : -0.5f});
        }
        // A tile spans y 0.1 to 0.3, so the line at y 0 passes just below the whole row without
        // touching it.
        for (int i = 0; i < 100; ++i) Box("tile", {0.25f + 0.5f * i, 0.2f}, kCrowd + 1);
        Steps(1);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Tick(kStep);
    }

    static BoxCollider2D* Box(const char* name, Vector2 at, int layer,
                              Vector2 size = {0.2f, 0.2f}) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition(at);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    static Rigidbody2D* Kinematic(const char* name, Vector2 at, int layer) {
        BoxCollider2D* box = Box(name, at, layer);
        auto* rb = box->gameObject->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetFreezeRotation(true);
        return rb;
    }

    // Gives the name of the first object along the line, or "none" for an empty hit, so that a
    // miss compares as plain text.
    static std::string FirstHit(uint32_t mask) {
        platform::RaycastHit2D hit = Physics2D::Linecast({-1, 0}, {60, 0}, mask);
        return hit ? hit.gameObject->Name() : "none";
    }
};

TEST_F(LayerQueryTest, ALineCastWithAMaskFindsTheNearestOfItsLayersAmongACrowd) {
    Box("far", {40, 0}, kWanted);
    Box("near", {20, 0}, kWanted);
    Box("nearer, other layer", {10, 0}, kWanted + 1);
    // Moving bodies of the wanted layer are found where the steps took them.
    Rigidbody2D* runner = Kinematic("runner", {30, 5}, kWanted);
    // One step takes the runner from y 5 to 4.9, still clear of the line, so "near" at x 20 must
    // win although the runner shares its layer.
    runner->SetVelocity({0, -5});
    Steps(1);
    EXPECT_EQ(FirstHit(kWantedMask), "near");
    platform::RaycastHit2D hit = Physics2D::Linecast({-1, 0}, {60, 0}, kWantedMask);
    // The box centred on x 20 is 0.2 wide, so its left face is at 19.9. Measured from the start at
    // x -1, that is a distance of 20.9.
    EXPECT_NEAR(hit.point.x, 19.9f, 1e-3f);
    EXPECT_NEAR(hit.distance, 20.9f, 1e-3f);
    EXPECT_EQ(FirstHit(kWantedMask | 1u << (kWanted + 1)), "nearer, other layer");
    EXPECT_EQ(FirstHit(1u << kCrowd), "shot");

    GameObject::Destroy(GameObject::Find("near"));
    // At 0.1 a step, 51 steps in all carry the runner from y 5 to about -0.1, which leaves its top
    // edge at the line. Writing the position afterwards puts its middle there.
    Steps(50);  // the runner crosses the line and stays on it
    runner->SetVelocity({0, 0});
    runner->transform->SetPosition({30, 0});
    Steps(1);
    EXPECT_EQ(FirstHit(kWantedMask), "runner");
    EXPECT_EQ(Physics2D::OverlapPoint({30, 0}, kWantedMask)->gameObject->Name(), "runner");
    // After 53 steps the shots are 0.53 off the line, so their inner edges at 0.43 still reach
    // into a box that extends to 0.5. The row of shots ends near x 30.5, so the same query at x 55
    // finds nothing.
    EXPECT_EQ(Physics2D::OverlapBox({30, 0}, {1, 1}, 0, 1u << kCrowd)->gameObject->Name(), "shot");
    EXPECT_EQ(Physics2D::OverlapBox({55, 0}, {1, 1}, 0, 1u << kCrowd), nullptr);
    EXPECT_EQ(Physics2D::BoxCast({-1, 0}, {0.1f, 0.1f}, 0, {1, 0}, 60, kWantedMask).gameObject,
              runner->gameObject);
}

// A box on a moving body is found where its body is, whatever happened to the body's collider
// in between: re-layered, its body switched off (it stays where it stopped) and on again.
TEST_F(LayerQueryTest, AMovingBodysBoxIsFoundWhereTheBodyIsAfterEveryChange) {
    Rigidbody2D* mover = Kinematic("mover", {40, 3}, kWanted);
    // Fifty steps at speed 3 cover 3 units, exactly the way between y 3 and the line. The extra
    // step at zero velocity lets the body come to rest before the query.
    auto toward = [&](float vy, int steps, const char* expected) {
        mover->SetVelocity({0, vy});
        Steps(steps);
        mover->SetVelocity({0, 0});
        Steps(1);
        EXPECT_EQ(FirstHit(kWantedMask), expected);
    };
    Steps(1);
    EXPECT_EQ(FirstHit(kWantedMask), "none");
    toward(-3, 50, "mover");  // onto the line
    mover->gameObject->SetLayer(kCrowd);
    toward(3, 50, "none");  // off it in the other layer
    mover->gameObject->SetLayer(kWanted);
    toward(-3, 50, "mover");
    mover->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(FirstHit(kWantedMask), "mover") << "left where its body stopped";
    mover->SetEnabled(true);
    toward(3, 50, "none");
    toward(-3, 50, "mover");
    // Its collider on a child of another moving body.
    Rigidbody2D* carrier = Kinematic("carrier", {45, 3}, kCrowd);
    // Without its own box the carrier is only a body. The passenger's collider has no body of its
    // own and must take its motion from the parent's.
    GameObject::Destroy(carrier->GetComponent<BoxCollider2D>());
    BoxCollider2D* passenger = Box("passenger", {45, 3}, kWanted);
    passenger->transform->SetParent(carrier->transform);
    GameObject::Destroy(mover->gameObject);
    Steps(1);
    EXPECT_EQ(FirstHit(kWantedMask), "none");
    carrier->SetVelocity({0, -3});
    Steps(50);
    carrier->SetVelocity({0, 0});
    Steps(1);
    EXPECT_EQ(FirstHit(kWantedMask), "passenger");
}

// What happens to the wanted box between one query and the next.
struct Change {
    const char* what;
    std::function<void(BoxCollider2D* wanted, BoxCollider2D* other)> run;
    // When false, the query runs straight after the change, so the world must already answer for
    // it without a tick.
    bool step;             // a step between the change and the query
    const char* expected;  // first hit with the wanted layer's mask
};

TEST_F(LayerQueryTest, LayerChangesAndDestructionAreSeenByTheNextQuery) {
    const std::vector<Change> cases = {
        {"nothing", [](BoxCollider2D*, BoxCollider2D*) {}, false, "wanted"},
        {"wanted box leaves the layer",
         [](BoxCollider2D* w, BoxCollider2D*) { w->gameObject->SetLayer(kCrowd); }, false,
         "behind"},
        {"wanted box leaves the layer, stepped",
         [](BoxCollider2D* w, BoxCollider2D*) { w->gameObject->SetLayer(kCrowd); }, true, "behind"},
        {"a nearer box joins the layer",
         [](BoxCollider2D*, BoxCollider2D* o) { o->gameObject->SetLayer(kWanted); }, false,
         "other"},
        {"a nearer box joins the layer, stepped",
         [](BoxCollider2D*, BoxCollider2D* o) { o->gameObject->SetLayer(kWanted); }, true, "other"},
        {"leaves and comes back",
         [](BoxCollider2D* w, BoxCollider2D*) {
             w->gameObject->SetLayer(kCrowd);
             w->gameObject->SetLayer(kWanted);
         },
         false, "wanted"},
        {"destroyed", [](BoxCollider2D* w, BoxCollider2D*) { GameObject::Destroy(w->gameObject); },
         false, "behind"},
        {"destroyed, stepped",
         [](BoxCollider2D* w, BoxCollider2D*) { GameObject::Destroy(w->gameObject); }, true,
         "behind"},
        {"switched off", [](BoxCollider2D* w, BoxCollider2D*) { w->SetEnabled(false); }, true,
         "behind"},
        {"switched off and on",
         [](BoxCollider2D* w, BoxCollider2D*) {
             w->SetEnabled(false);
             w->SetEnabled(true);
         },
         true, "wanted"},
        {"moved behind the next",
         [](BoxCollider2D* w, BoxCollider2D*) {
             w->transform->SetPosition({50, 0});
         },
         true, "behind"},
        {"given a body that moves it away",
         [](BoxCollider2D* w, BoxCollider2D*) {
             // The reset after a case does not remove this body. The next row relies on that, as
             // it fetches the body and destroys it.
             w->gameObject->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
             w->transform->SetPosition({20, 3});
         },
         true, "behind"},
        {"its body taken away",
         [](BoxCollider2D* w, BoxCollider2D*) {
             GameObject::Destroy(w->gameObject->GetComponent<Rigidbody2D>());
         },
         true, "wanted"},
    };
    // Three boxes in a row decide every case: "other" at x 10 starts outside the mask, "wanted" at
    // 20 is the normal answer, and "behind" at 30 is found once "wanted" drops out.
    BoxCollider2D* wanted = Box("wanted", {20, 0}, kWanted);
    BoxCollider2D* other = Box("other", {10, 0}, kCrowd);
    Box("behind", {30, 0}, kWanted);
    Steps(1);
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(wanted, other);
        if (c.step) Steps(1);
        EXPECT_EQ(FirstHit(kWantedMask), c.expected);
        // Put back for the next case.
        Steps(1);
        // The pointer must be replaced before the lines below use it, since the old box is gone.
        // The choice goes by the case's name, so a new row that destroys the box needs a name
        // starting with "destroyed".
        if (std::string(c.what).starts_with("destroyed")) wanted = Box("wanted", {20, 0}, kWanted);
        wanted->SetEnabled(true);
        wanted->gameObject->SetLayer(kWanted);
        wanted->transform->SetPosition({20, 0});
        other->gameObject->SetLayer(kCrowd);
        Steps(1);
    }
}

}  // namespace
