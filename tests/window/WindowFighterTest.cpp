// The player's fighter in the shipped arena, drawn in a window: its animation shows, and the HUD
// shows its face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fighters/ControllerAnimation.h"
#include "fighters/PlayerInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "platform/window/Window.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/UnconnectedSeams.h"
#include "tests/window/TestWindow.h"

using namespace platform;

namespace {

// The sample's first preset character.
constexpr const char* kOutfit =
    R"([{"ItemId":1,"Type":2,"Layer":0,"ColorData":[0],"originType":1},)"
    R"({"ItemId":1,"Type":0,"Layer":0,"ColorData":[1],"originType":1},)"
    R"({"ItemId":1,"Type":17,"Layer":0,"ColorData":[3],"originType":1},)"
    R"({"ItemId":2,"Type":1,"Layer":0,"ColorData":[2,1],"originType":1},)"
    R"({"ItemId":1,"Type":3,"Layer":0,"ColorData":[1],"originType":1},)"
    R"({"ItemId":1,"Type":4,"Layer":0,"ColorData":[1],"originType":1}])";

using testing_support::Near;

class WindowFighterTest : public testing_support::ArenaFighterTest {
protected:
    void SetUp() override {
        if (!WindowSystem::DisplayAvailable())
            GTEST_SKIP() << "no display: the window tests run under `xvfb-run -a`";
        auto opened = testing_support::OpenTestWindow(engine(), 800, 600);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        window = opened.Value();
        EnterArena(Values(kOutfit));
    }
    void TearDown() override {
        if (!server) return;
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(LogText()));
    }

    // The screen rectangle (pixels, y upwards) of the fighter's figure: a unit and a half about
    // its feet, from just below them to above its head.
    Rect FigureOnScreen() const {
        Camera* camera = Camera::main();
        Vector3 feet = fighter->transform->Position();
        Vector3 low = camera->WorldToScreenPoint({feet.x - 0.75f, feet.y - 0.1f, 0});
        Vector3 high = camera->WorldToScreenPoint({feet.x + 0.75f, feet.y + 1.2f, 0});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    WindowPixels Frame() {
        auto pixels = window->ReadPixels();
        EXPECT_TRUE(pixels) << pixels.ErrorMessage();
        return pixels ? pixels.Value() : WindowPixels{};
    }

    WindowSystem* window = nullptr;
};

TEST_F(WindowFighterTest, AFightersIdleAndRunFramesDiffer) {
    engine().RunFor(0.5);
    const Rect figure = FigureOnScreen();
    ControllerAnimation& animation = *fighter->Animation();
    // Each frame read one frame into the animation played (idle is the spawn's variant).
    animation.UpdateAnimation(animation.IdleAnimation());
    engine().Tick();
    WindowPixels idle = Frame();
    animation.UpdateAnimation("R");
    engine().RunFor(0.25);  // half a stride: the other leg ahead
    WindowPixels run = Frame();
    animation.UpdateAnimation(animation.IdleAnimation());
    engine().Tick();
    WindowPixels again = Frame();
    int drawn = 0, changed = 0, changedBack = 0;
    for (int y = static_cast<int>(figure.y); y < static_cast<int>(figure.y + figure.height); ++y)
        for (int x = static_cast<int>(figure.x); x < static_cast<int>(figure.x + figure.width);
             ++x) {
            Vector2 at{x + 0.5f, y + 0.5f};
            Color before = idle.AtScreenPoint(at);
            if (!Near(before, run.AtScreenPoint(at), 0.02f)) ++changed;
            if (!Near(before, again.AtScreenPoint(at), 0.02f)) ++changedBack;
            if (!Near(before, idle.AtScreenPoint({figure.x - 2, y + 0.5f}), 0.02f)) ++drawn;
        }
    // The figure stands out of what is beside it; running moves its legs and arms; idle again,
    // it is as it was.
    EXPECT_GT(drawn, 800) << "the figure's pixels";
    EXPECT_GT(changed, 300) << "pixels that differ between the idle and the run frame";
    EXPECT_LT(changedBack, changed / 10) << "pixels that differ between two idle frames";
}

TEST_F(WindowFighterTest, TheHUDShowsTheFightersFace) {
    engine().Tick();
    GameObject* faces = UI::Find("Gameplay UI/HUD/Faceset/Faces");
    ASSERT_NE(faces, nullptr);
    const Rect portrait = faces->GetComponent<RectTransform>()->WorldRect();
    ASSERT_GT(portrait.width, 40);
    WindowPixels pixels = Frame();
    // The face in the preset's colours: white skin, near-black hair, blue eyes.
    const Color skin{1, 1, 1, 1}, hair{0.1f, 0.1f, 0.1f, 1}, eye{0.2f, 0.4f, 0.9f, 1};
    int skinPixels = 0, hairPixels = 0, eyePixels = 0;
    for (int y = static_cast<int>(portrait.y); y < static_cast<int>(portrait.y + portrait.height);
         ++y)
        for (int x = static_cast<int>(portrait.x);
             x < static_cast<int>(portrait.x + portrait.width); ++x) {
            Color c = pixels.AtScreenPoint({x + 0.5f, y + 0.5f});
            skinPixels += Near(c, skin, 0.03f);
            hairPixels += Near(c, hair, 0.03f);
            eyePixels += Near(c, eye, 0.03f);
        }
    const float area = portrait.width * portrait.height;
    EXPECT_GT(skinPixels, area * 0.15f);
    EXPECT_GT(hairPixels, area * 0.1f);
    EXPECT_GT(eyePixels, 10);
}

}  // namespace
