// The map's parallax layers behind a camera rig, moved by the arena's kind of scheduler.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/ControllerUpdate.h"
#include "match/BackgroundConfiguration.h"
#include "match/ParallaxBackground.h"
#include "match/PlayerCamera.h"
#include "platform/content/SpriteMetrics.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "records/UserTechnique.h"
#include "tests/support/TestEngine.h"

using namespace platform;

namespace {

// A sprite 20 units wide, and the layer template the arena registers.
class ParallaxBackgroundTest : public testing_support::EngineTest {
protected:
    // The map's bounds are wide and its offset is zero, so the camera positions these tests ask
    // for are reached unclamped. The layer template has to be registered before a test calls
    // Configure, which builds the layers from it. The sprite's 2000 pixels make 20 units, so one
    // unit is 100 pixels.
    void SetUp() override {
        Screen::SetResolution(1280, 720);
        SpriteMetrics::Get().Register("backgrounds/test", {2000, 300});
        Resources::Register(ParallaxBackground::kTemplateName, ParallaxBackground::Build);
        GameObject* rigObject = GameObject::Create(PlayerCamera::kTemplateName);
        PlayerCamera::Build(*rigObject);
        rig = rigObject->GetComponent<PlayerCamera>();
        map.Min_x = -100;
        map.Max_x = 100;
        map.Min_y = -20;
        map.Max_y = 20;
        map.offset = {};
        rig->Configure(map, {0, 0});
        GameObject* arena = GameObject::Create("Arena");
        scheduler = arena->AddComponent<ControllerUpdate>();
        layers =
            GameObject::Create("Background Configuration")->AddComponent<BackgroundConfiguration>();
        // Set before Configure, which enters the layers in this scheduler's lateData; their
        // movement is driven from there.
        layers->scheduler = scheduler;
    }
    BackgroundData Layer(Vector2 factor, Vector2 at = {}) {
        BackgroundData data;
        data.background = Sprite{"backgrounds/test"};
        data.order = -5;
        data.height = 3;
        data.parallaxEffectMultiplier = factor;
        data.instantiatePosition = at;
        return data;
    }
    // Places the camera and runs one frame, so the layers' late update has seen the new position
    // by the time a test reads them. Without the tick they would still stand where they were.
    void MoveCamera(float x, float y) {
        rig->SetPosition(x, y, true);
        engine().Tick();
    }
    Vector3 At(size_t layer) { return layers->backgrounds.at(layer)->transform->Position(); }

    PlayerCamera* rig = nullptr;
    ::Map map;
    ControllerUpdate* scheduler = nullptr;
    BackgroundConfiguration* layers = nullptr;
};

TEST_F(ParallaxBackgroundTest, EachLayerFollowsTheCameraByItsFactor) {
    Background background;
    background.origin = 0;
    // The factor is the share of the camera's travel that a layer makes, separately for x and y.
    // With the camera at (12, 6) the three layers stand at (12, 6), (0, 0) and (6, 1.5).
    background.data = {Layer({1, 1}), Layer({0, 0}), Layer({0.5f, 0.25f})};
    layers->Configure(background, {0, 0});
    ASSERT_EQ(layers->backgrounds.size(), 3u);
    SpriteRenderer* drawn = layers->backgrounds[0]->backgroundRenderer.Get();
    EXPECT_EQ(drawn->drawMode, SpriteRenderer::DrawMode::Tiled);
    EXPECT_FLOAT_EQ(drawn->size.x, 36);
    EXPECT_FLOAT_EQ(drawn->size.y, 3);
    EXPECT_EQ(drawn->sortingOrder, -5);
    EXPECT_FLOAT_EQ(layers->backgrounds[0]->textureWidth, 20);

    // Steps shorter than the sprite's width: no layer wraps.
    for (float x : {3.f, 7.f, 12.f}) {
        MoveCamera(x, x / 2);
        SCOPED_TRACE(x);
        EXPECT_NEAR(At(0).x, x, 1e-4f) << "fixed on screen";
        EXPECT_NEAR(At(0).y, x / 2, 1e-4f);
        EXPECT_NEAR(At(1).x, 0, 1e-4f) << "fixed in the world";
        EXPECT_NEAR(At(1).y, 0, 1e-4f);
        EXPECT_NEAR(At(2).x, x / 2, 1e-4f);
        EXPECT_NEAR(At(2).y, x / 8, 1e-4f);
    }
}

// With factor 0 the layer stays put until the camera is a full width of 20 from it, 20 itself
// included, and then moves by 20. The distance is taken from where the layer stands now: after the
// jump to 20, a camera at 0.5 is 19.5 away and changes nothing, while one at -0.5 is 20.5 away and
// brings it back to 0.
TEST_F(ParallaxBackgroundTest, ALayerJumpsItsSpritesWidthOnceTheCameraIsThatFarAway) {
    Background background;
    background.data = {Layer({0, 0})};
    layers->Configure(background, {0, 0});
    MoveCamera(19.9f, 0);
    EXPECT_NEAR(At(0).x, 0, 1e-4f);
    MoveCamera(20, 0);
    EXPECT_NEAR(At(0).x, 20, 1e-4f);
    MoveCamera(0.5f, 0);
    EXPECT_NEAR(At(0).x, 20, 1e-4f);
    MoveCamera(-0.5f, 0);
    EXPECT_NEAR(At(0).x, 0, 1e-4f) << "back to the left";
    EXPECT_NEAR(At(0).y, 0, 1e-4f) << "a jump keeps the height";
}

TEST_F(ParallaxBackgroundTest, TheLayersStartShiftedForTheSpawnsHeight) {
    struct Case {
        float origin;
        bool setParent;
        Vector2 spawn;
        Vector2 authored;
        float factorY;
        Vector2 expected;
    };
    // A layer under the configuration starts at its authored height plus (spawn y - origin) *
    // factor y. The first case gives 0 + (2 - 10) * 0.5 = -4, the third 2 + (-3 - 1) * 0.25 = 1. A
    // spawn at the origin's height shifts nothing, and a layer without the parent keeps its
    // authored place.
    const std::vector<Case> cases = {
        {10, true, {0, 2}, {0, 0}, 0.5f, {0, -4}},
        {10, true, {5, 10}, {3, 1}, 0.5f, {3, 1}},
        {1, true, {0, -3}, {0, 2}, 0.25f, {0, 1}},
        {10, false, {0, 2}, {4, 6}, 0.5f, {4, 6}},
    };
    Transform* parent = layers->transform;
    parent->SetPosition({1, 1, 0});
    for (const Case& c : cases) {
        Background background;
        background.origin = c.origin;
        background.setParent = c.setParent;
        background.data = {Layer({0, c.factorY}, c.authored)};
        auto* configuration =
            GameObject::Create("Another")->AddComponent<BackgroundConfiguration>();
        configuration->scheduler = scheduler;
        // Placed off the world's origin so that a local position mistaken for a world one shows up
        // as an error of (1, 1).
        configuration->transform->SetPosition({1, 1, 0});
        configuration->Configure(background, c.spawn);
        ParallaxBackground* layer = configuration->backgrounds.at(0).Get();
        const bool under = layer->transform->Parent() == configuration->transform;
        EXPECT_EQ(under, c.setParent);
        Vector3 at = under ? layer->transform->LocalPosition() : layer->transform->Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.origin << " " << c.spawn.y;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.origin << " " << c.spawn.y;
    }
}

TEST_F(ParallaxBackgroundTest, TheLayersRestFromADeathToTheNextSpawnAndNeverMoveTwiceAFrame) {
    Background background;
    background.data = {Layer({0.5f, 0}), Layer({1, 0})};
    layers->Configure(background, {0, 0});
    ASSERT_EQ(scheduler->lateData.size(), 2u);
    // Last to first.
    EXPECT_EQ(scheduler->lateData[0].target, layers->backgrounds[1].Get());

    // The first spawn finds them moving.
    layers->ConfigureOnSpawn({0, 0});
    // The layers are already in the scheduler, so this spawn must not add a second entry for them.
    EXPECT_EQ(scheduler->lateData.size(), 2u);
    MoveCamera(2, 0);
    EXPECT_NEAR(At(0).x, 1, 1e-4f);

    // A death stops them; the camera's travel meanwhile is followed at the next spawn.
    layers->EnableUpdate(false);
    EXPECT_TRUE(scheduler->lateData.empty());
    MoveCamera(6, 0);
    EXPECT_NEAR(At(0).x, 1, 1e-4f);
    layers->ConfigureOnSpawn({6, 0});
    // The camera is already at 6, yet the layer moves: it measures from the camera position it
    // last followed, which was 2, so it ends at 1 + (6 - 2) * 0.5 = 3.
    MoveCamera(6, 0);
    EXPECT_NEAR(At(0).x, 3, 1e-4f);

    // A spawn with no death before it (a round that ended on time) keeps one registration.
    layers->ConfigureOnSpawn({6, 0});
    EXPECT_EQ(scheduler->lateData.size(), 2u);
    MoveCamera(8, 0);
    EXPECT_NEAR(At(0).x, 4, 1e-4f);
    EXPECT_NEAR(At(1).x, 8, 1e-4f);
}

}  // namespace
