#include <gtest/gtest.h>

#include "match/MultipleTargetCamera.h"
#include "match/PlayerCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "records/UserTechnique.h"
#include "tests/support/TestEngine.h"

namespace {

// The sample map's bounds, on a 16:9 screen (aspect class 17: 1.1 units of margin each side).
class PlayerCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        platform::Screen::SetResolution(1280, 720);
        platform::GameObject* root = platform::GameObject::Create(PlayerCamera::kTemplateName);
        PlayerCamera::Build(*root);
        rig = root->GetComponent<PlayerCamera>();
        map.Min_x = -20;
        map.Max_x = 20;
        map.Min_y = -4;
        map.Max_y = 8;
        map.cameraSize = 2.5f;
        map.offset = {0, -0.6f};
        fighter = platform::GameObject::Create("Fighter");
    }
    platform::Vector2 At() const { return rig->GetPos(); }

    PlayerCamera* rig = nullptr;
    ::Map map;
    platform::GameObject* fighter = nullptr;
};

TEST_F(PlayerCameraTest, FollowsTheFighterSmoothlyWithinTheMapAndItsMargin) {
    rig->Configure(map, {30, 1});
    EXPECT_EQ(platform::Camera::main(), rig->_camera);
    EXPECT_FLOAT_EQ(rig->_camera->orthographicSize, 2.5f);
    // Placed within the bounds; may travel 1.1 past them while following.
    EXPECT_FLOAT_EQ(At().x, 20);
    EXPECT_FLOAT_EQ(At().y, 1.6f);
    EXPECT_FLOAT_EQ(rig->max_x, 21.1f);
    EXPECT_FLOAT_EQ(rig->min_x, -21.1f);

    fighter->transform.SetPosition({3, 1, 0});
    rig->OwnerIt(fighter);
    EXPECT_TRUE(rig->followPlayer);
    EXPECT_FLOAT_EQ(At().x, 3);
    fighter->transform.SetPosition({6, 2, 0});
    engine().RunFor(0.1);
    EXPECT_GT(At().x, 3);
    EXPECT_LT(At().x, 6);
    engine().RunFor(3);
    EXPECT_NEAR(At().x, 6, 0.01f);
    EXPECT_NEAR(At().y, 2.6f, 0.01f);

    // Far past the map's edge and below its floor: held at the bound plus margin and at Min_y.
    fighter->transform.SetPosition({40, -30, 0});
    engine().RunFor(5);
    EXPECT_NEAR(At().x, 21.1f, 0.01f);
    EXPECT_NEAR(At().y, -4, 0.01f);

    rig->GoodByeCamera();
    fighter->transform.SetPosition({0, 0, 0});
    engine().RunFor(1);
    EXPECT_NEAR(At().x, 21.1f, 0.01f);
    EXPECT_FALSE(rig->followPlayer);
}

TEST_F(PlayerCameraTest, OwnerItAndSetPositionPlaceWithinTheBoundsAndBelowTheFloorAtMinY) {
    rig->Configure(map, {0, 0});
    fighter->transform.SetPosition({-35, -10, 0});
    rig->OwnerIt(fighter);
    EXPECT_FLOAT_EQ(At().x, -20);
    EXPECT_FLOAT_EQ(At().y, -4);
    rig->SetPosition(50, -9, true);
    EXPECT_FLOAT_EQ(At().x, 20);
    EXPECT_FLOAT_EQ(At().y, -4);
    EXPECT_FALSE(rig->followPlayer);
    EXPECT_FLOAT_EQ(PlayerCamera::MarginFor(15), 1.54f);
    EXPECT_FLOAT_EQ(PlayerCamera::MarginFor(19), 0);
    EXPECT_FLOAT_EQ(PlayerCamera::MarginFor(20), 0.55f);
}

// A camera framing its targets: centred on their box widened by the padding, its size moving
// towards the one that shows the box, never under the minimum.
TEST_F(PlayerCameraTest, TheGroupCameraFramesItsTargetsAndZoomsToShowThemAll) {
    platform::GameObject* eye = platform::GameObject::Create("Group Camera");
    eye->AddComponent<platform::Camera>()->orthographicSize = 8;
    auto* group = eye->AddComponent<MultipleTargetCamera>();
    platform::GameObject* left = platform::GameObject::Create("Left");
    platform::GameObject* right = platform::GameObject::Create("Right");
    group->targets = {left, right};
    struct Case {
        float leftX, rightX, y;
        float size;
    };
    // 16:9: a box wider than the screen's shape is sized by its width over the aspect, a taller
    // one by its height.
    for (const Case& c :
         {Case{-4, 4, 1, 8}, Case{-30, 30, 0, 64 / (1280.f / 720) / 2}, Case{-1, 1, 20, 12}}) {
        left->transform.SetPosition({c.leftX, 0, 0});
        right->transform.SetPosition({c.rightX, c.y, 0});
        engine().RunFor(1);
        platform::Vector3 at = eye->transform.Position();
        EXPECT_NEAR(at.x, (c.leftX + c.rightX) / 2, 1e-4f);
        EXPECT_NEAR(at.y, c.y / 2, 1e-4f);
        EXPECT_FLOAT_EQ(at.z, -10);
        EXPECT_NEAR(eye->GetComponent<platform::Camera>()->orthographicSize, c.size, 1e-3f)
            << c.leftX << " " << c.rightX;
    }
}

}  // namespace
