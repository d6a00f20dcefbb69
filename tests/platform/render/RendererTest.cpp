/*
 * Checks draw order, stored renderer state and camera projection without inspecting any drawn
 * pixels. Renderers are made as components on named game objects, and the draw order is read back
 * from Rendering as a list of those names. Sorting therefore compares layer first, then order
 * within the layer, and the names show which renderer landed where. The camera test works on plain
 * numbers: it sets a screen resolution, projects world points and converts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/TestEngine.h"

using platform::Camera;
using platform::GameObject;
using platform::LineRenderer;
using platform::Renderer;
using platform::Rendering;
using platform::SpriteRenderer;
using platform::Vector3;
using testing_support::EngineTest;

namespace {

// gtest builds a new fixture for each test, so the layer list is in place before a test body
// creates its first renderer.
class RendererTest : public EngineTest {
protected:
    RendererTest() {
        platform::RenderContent content;
        // Position in this list is the layer's rank: Default is 0 and drawn first, Technique is 3
        // and drawn last.
        content.sortingLayers = {"Default", "Ground", "Character", "Technique"};
        Rendering::Get().SetContent(content);
    }

    SpriteRenderer* Sprite(const char* name, const char* layer, int order) {
        auto* sprite = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        sprite->SetSortingLayerName(layer);
        sprite->sortingOrder = order;
        return sprite;
    }

    // Object names stand in for renderer pointers so that a failed comparison prints something
    // readable. Tests need distinct names for this to be unambiguous.
    std::vector<std::string> DrawOrder() {
        std::vector<Renderer*> out;
        Rendering::Get().RenderersInDrawOrder(out);
        std::vector<std::string> names;
        for (Renderer* r : out) names.push_back(r->gameObject->Name());
        return names;
    }
};

TEST_F(RendererTest, LiveRenderersComeInSortingOrder) {
    Sprite("shot", "Technique", 0);
    SpriteRenderer* body = Sprite("body", "Character", 2);
    Sprite("hair", "Character", 5);
    Sprite("tile", "Ground", 9);
    Sprite("unknown layer", "Sky", 1);  // drawn as "Default"
    auto* beam = GameObject::Create("beam")->AddComponent<LineRenderer>();
    beam->SetSortingLayerName("Technique");
    beam->sortingOrder = -1;
    Sprite("same order, later", "Character", 2);
    // Layer outranks order: "tile" has order 9 but sits in Ground, so it precedes "body" with
    // order 2 in Character. The beam's -1 puts it before "shot" at 0, which shows that lines and
    // sprites share one sequence. Equal orders keep creation order.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"unknown layer", "tile", "body",
                                                     "same order, later", "hair", "beam", "shot"}));

    body->SetEnabled(false);
    GameObject::Find("hair")->SetActive(false);
    GameObject::Destroy(GameObject::Find("tile"));
    // Disabling, deactivating and destroying each take a renderer out of the list at once, before
    // any tick has run.
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"unknown layer", "same order, later", "beam", "shot"}));
    engine().Tick();
    body->SetEnabled(true);
    // Re-enabled, "body" returns ahead of its equal-order neighbour, so a tie does not depend on
    // which was enabled last.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"unknown layer", "body", "same order, later",
                                                     "beam", "shot"}));
}

TEST_F(RendererTest, RenderersKeepTheirStateHeadless) {
    SpriteRenderer* sprite = Sprite("emblem", "Character", 3);
    sprite->sprite = "effects/cast-spark";
    sprite->color = {1, 0.5f, 0, 0.25f};
    sprite->flipX = true;
    sprite->material = "materials/beam-glow";
    // Half a second of engine time passes before the reads, so running frames must leave the
    // assigned values alone.
    engine().RunFor(0.5);
    EXPECT_EQ(sprite->sprite.name, "effects/cast-spark");
    EXPECT_EQ(sprite->color, (platform::Color{1, 0.5f, 0, 0.25f}));
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FALSE(sprite->flipY);
    EXPECT_EQ(sprite->SortingLayerName(), "Character");
    EXPECT_EQ(sprite->SortingLayerIndex(), 2);

    auto* line = GameObject::Create("beam")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 1, 0});
    line->SetPosition(1, {4, 1, 0});
    line->SetPosition(2, {9, 9, 9});  // outside: ignored
    line->SetWidth(0.5f, 0.1f);
    line->SetColors(platform::Color::White(), platform::Color::Clear());
    line->materials = {"materials/beam-core", "materials/beam-glow"};
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), (Vector3{4, 1, 0}));
    // With two positions the valid indices are 0 and 1. Reading index 2 yields a zero vector, and
    // the ignored write did not grow the line.
    EXPECT_EQ(line->GetPosition(2), (Vector3{}));
    EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
    EXPECT_EQ(line->endColor.a, 0);
}

TEST_F(RendererTest, TheCameraConvertsBetweenWorldAndScreen) {
    platform::Screen::SetResolution(1280, 720);
    GameObject* object = GameObject::Create("camera");
    object->SetTag("MainCamera");
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographicSize = 4.5f;
    object->transform.SetPosition({10, 5, -10});
    ASSERT_EQ(Camera::main(), camera);

    // orthographicSize is half the visible height, so half the width is 4.5 * 1280 / 720 = 8
    // units.
    const float halfWidth = 4.5f * 1280.f / 720.f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // The view spans x 2 to 18 and y 0.5 to 9.5, at 720 / 9 = 80 pixels per unit, with the screen
    // origin at the bottom left. Screen z is the distance from the camera: 0 - (-10) = 10. The
    // last point, x = -6, lies 8 units left of the view and gives -640, so results are not clamped
    // to the screen.
    std::vector<Case> cases = {
        {{10, 5, 0}, {640, 360, 10}},
        {{10 - halfWidth, 0.5f, 0}, {0, 0, 10}},
        {{10 + halfWidth, 9.5f, 0}, {1280, 720, 10}},
        {{10 + halfWidth / 2, 5 + 2.25f, 0}, {960, 540, 10}},
        {{10 - 2 * halfWidth, 5, 0}, {-640, 360, 10}},
    };
    for (const auto& c : cases) {
        Vector3 screen = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(screen.z, c.screen.z, 1e-3f);
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }

    // A narrower screen shows less width at the same height.
    platform::Screen::SetResolution(720, 720);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1);
    // The half width is now 4.5, so x = 10 + 4.5 lands exactly on the right edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({14.5f, 5, 0}).x, 720, 1e-3f);

    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
