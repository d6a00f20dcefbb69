#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, ParentingKeepsWorldPositionOrLocal) {
    auto* parent = GameObject::Create("parent");
    parent->transform.SetPosition({10, 5});
    parent->transform.SetLocalScale({2, 2, 1});
    auto* a = GameObject::Create("a");
    a->transform.SetPosition({12, 5});
    a->transform.SetParent(&parent->transform, true);
    ExpectNear(a->transform.Position(), {12, 5});
    ExpectNear(a->transform.LocalPosition(), {1, 0});

    auto* b = GameObject::Create("b");
    b->transform.SetPosition({1, 1});
    b->transform.SetParent(&parent->transform, false);
    ExpectNear(b->transform.LocalPosition(), {1, 1});
    ExpectNear(b->transform.Position(), {12, 7});
}

TEST_F(TransformTest, RotationAndZeroScaleStayFinite) {
    auto* parent = GameObject::Create("parent");
    parent->transform.SetRotationZ(90);
    auto* child = GameObject::Create("child", &parent->transform);
    child->transform.SetLocalPosition({1, 0});
    ExpectNear(child->transform.Position(), {0, 1});
    // A flip sets a zero z scale; positions must not turn into NaN.
    parent->transform.SetLocalScale({-1, 1, 0});
    Vector3 p = child->transform.Position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    Vector3 local = parent->transform.InverseTransformPoint({3, 3, 0});
    EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.y));
}

// An arm turned forward at its shoulder, its hand a unit below: turned over with its fighter,
// the hand must be the mirror image of where it was, not swung backwards, and the arm is drawn
// turned the other way. The engine's rotation still reads the sum of the turns.
TEST_F(TransformTest, TurnsUnderATurnedOverParentAreMirrored) {
    auto* fighter = GameObject::Create("fighter");
    auto* arm = GameObject::Create("arm", &fighter->transform);
    arm->transform.SetLocalPosition({0.2f, 0.7f});
    arm->transform.SetLocalRotationZ(30);
    auto* hand = GameObject::Create("hand", &arm->transform);
    hand->transform.SetLocalPosition({0, -1});
    Vector3 right = hand->transform.Position();
    EXPECT_GT(right.x, 0.2f);
    EXPECT_FLOAT_EQ(arm->transform.DrawnRotationZ(), 30);

    fighter->transform.SetLocalScale({-1, 1, 0});
    ExpectNear(hand->transform.Position(), {-right.x, right.y});
    EXPECT_FLOAT_EQ(arm->transform.DrawnRotationZ(), -30);
    EXPECT_FLOAT_EQ(hand->transform.DrawnRotationZ(), -30);
    EXPECT_FLOAT_EQ(arm->transform.RotationZ(), 30);
    // Turned over twice is not turned over.
    arm->transform.SetLocalScale({-1, 1, 1});
    hand->transform.SetLocalRotationZ(10);
    EXPECT_FLOAT_EQ(hand->transform.DrawnRotationZ(), -20);
    // A point placed in the world and read back lands where it was put.
    hand->transform.SetPosition({3, 4});
    ExpectNear(hand->transform.Position(), {3, 4});
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", &root->transform);
    auto* b = GameObject::Create("b", &root->transform);
    GameObject::Create("deep", &b->transform);
    EXPECT_EQ(b->transform.GetSiblingIndex(), 1);
    b->transform.SetAsFirstSibling();
    EXPECT_EQ(root->transform.GetChild(0), &b->transform);
    EXPECT_EQ(a->transform.GetSiblingIndex(), 1);
    EXPECT_NE(root->transform.Find("b/deep"), nullptr);
    EXPECT_EQ(root->transform.Find("a/deep"), nullptr);
    // A parent cannot become its own child's child.
    root->transform.SetParent(&b->transform);
    EXPECT_EQ(root->transform.Parent(), nullptr);
}

// Two like trees, one read before every change (its placements kept from the last read) and one
// read only after: each change here or above a transform reaches what it reads, exactly.
TEST_F(TransformTest, AKeptPlacementFollowsEveryChangeAboveIt) {
    struct Tree {
        Transform *top, *middle, *leaf, *other;
    };
    auto make = [] {
        auto* top = GameObject::Create("top");
        top->transform.SetPosition({3, -2});
        top->transform.SetRotationZ(30);
        auto* middle = GameObject::Create("middle", &top->transform);
        middle->transform.SetLocalPosition({1.5f, 0.5f});
        middle->transform.SetLocalScale({2, 1, 1});
        auto* leaf = GameObject::Create("leaf", &middle->transform);
        leaf->transform.SetLocalPosition({0.25f, 1});
        leaf->transform.SetLocalRotationZ(15);
        auto* other = GameObject::Create("other");
        other->transform.SetPosition({-4, 7});
        other->transform.SetLocalScale({1, -1, 1});
        return Tree{&top->transform, &middle->transform, &leaf->transform, &other->transform};
    };
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
    };
    const std::vector<Case> cases = {
        {"top moved",
         [](Tree& t) {
             t.top->SetLocalPosition({-1, 4});
         }},
        {"top turned", [](Tree& t) { t.top->SetLocalRotationZ(-70); }},
        {"top turned over",
         [](Tree& t) {
             t.top->SetLocalScale({-1, 1, 1});
         }},
        {"middle placed in the world",
         [](Tree& t) {
             t.middle->SetPosition({9, 9});
         }},
        {"middle turned in the world", [](Tree& t) { t.middle->SetRotationZ(200); }},
        {"middle moved under another, staying", [](Tree& t) { t.middle->SetParent(t.other); }},
        {"middle moved under another, local kept",
         [](Tree& t) { t.middle->SetParent(t.other, false); }},
        {"leaf taken out", [](Tree& t) { t.leaf->SetParent(nullptr); }},
        {"other turned over after the move",
         [](Tree& t) {
             t.middle->SetParent(t.other, false);
             (void)t.leaf->Position();
             t.other->SetLocalScale({-2, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Tree read = make(), fresh = make();
        for (Transform* t : {read.top, read.middle, read.leaf, read.other}) {
            (void)t->Position();
            (void)t->DrawnRotationZ();
        }
        c.apply(read);
        c.apply(fresh);
        EXPECT_EQ(read.leaf->Position(), fresh.leaf->Position());
        EXPECT_EQ(read.leaf->RotationZ(), fresh.leaf->RotationZ());
        EXPECT_EQ(read.leaf->DrawnRotationZ(), fresh.leaf->DrawnRotationZ());
        EXPECT_EQ(read.leaf->LossyScale(), fresh.leaf->LossyScale());
        EXPECT_EQ(read.leaf->TransformPoint({1, 1, 0}), fresh.leaf->TransformPoint({1, 1, 0}));
    }
}

}  // namespace
