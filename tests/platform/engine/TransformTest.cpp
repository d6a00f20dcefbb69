#include <gtest/gtest.h>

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

}  // namespace
