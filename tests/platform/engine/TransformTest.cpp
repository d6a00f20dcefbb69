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
