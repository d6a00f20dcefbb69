/*
 * Checks the order in which popups, their canvases and the dimming overlay switch, and when
 * callbacks run. The tests drive the registry or the animation it holds, step the engine by
 * fractions of a second, and read the log. Watch components write each switch into that log and
 * Note callbacks add their own entries, so one list shows the order of both. Intro and exit have
 * ended after 0.3 seconds and are still running at 0.1, which is why those steps recur.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WindowTween.h"
#include "tests/support/GameTest.h"
#include "ui/MenuAnimation.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowAnimationMotor.h"
#include "ui/WindowParam.h"

using namespace platform;
using testing_support::GameTest;

namespace {

// Writes when its object is switched on or off; the log outlives the engine's last switch-offs.
struct Watch : Behaviour {
    std::shared_ptr<std::vector<std::string>> log;
    std::string name;
    // The log pointer has to be set before the object is switched, since it starts out null.
    void OnEnable() override { log->push_back(name + " on"); }
    void OnDisable() override { log->push_back(name + " off"); }
};

class WindowAnimationTest : public GameTest {
protected:
    using Action = std::function<void()>;

    // The scene comes first because the registry is looked up in it. The four pointers belong to
    // that scene and are not owned by the fixture.
    WindowAnimationTest() {
        LoadScene(kMainScene);
        registry = MenuAnimation::Instance();
        animation = registry->GetAnimation(MenuAnimationWindow::Generic)->motor.Get();
        motor = animation->Motor();
        overlay = motor->canvasImage.Get();
    }

    // A canvas and a window, both off, that write when switched.
    WindowParam Pair(const std::string& name) {
        GameObject* canvas = GameObject::Create(name + " canvas");
        GameObject* window = GameObject::Create(name + " window");
        for (auto [object, label] :
             {std::pair{canvas, name + " canvas"}, std::pair{window, name + " window"}}) {
            // Switching off before the component is added keeps this out of the log and stops
            // OnEnable from running while the log pointer is still null.
            object->SetActive(false);
            auto* watch = object->AddComponent<Watch>();
            watch->log = shared;
            watch->name = label;
        }
        return WindowParam(canvas, window);
    }
    Action Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }

    MenuAnimation* registry = nullptr;
    WindowAnimation* animation = nullptr;
    WindowAnimationMotor* motor = nullptr;
    Image* overlay = nullptr;
    std::shared_ptr<std::vector<std::string>> shared = std::make_shared<std::vector<std::string>>();
    // This refers into the shared list, so it must stay declared after it: members are initialized
    // in the order of declaration.
    std::vector<std::string>& log = *shared;
};

TEST_F(WindowAnimationTest, OpenSwitchesTheWindowThenItsCanvasOnceTheIntroEndsThenCallsBack) {
    WindowParam popup = Pair("A");
    registry->Open(MenuAnimationWindow::Generic, popup, Note("opened"));
    // Partway through the intro the overlay is already active, but neither the window nor its
    // canvas is.
    engine().RunFor(0.1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(overlay->gameObject->ActiveSelf());
    engine().RunFor(0.2);
    // The window goes on while its canvas is still off, so it becomes visible together with the
    // canvas.
    EXPECT_EQ(log, (std::vector<std::string>{"A window on", "A canvas on", "opened"}));
    EXPECT_NEAR(overlay->Alpha(), 0.7f, 1e-5);
    // The motor rests until the next operation.
    EXPECT_FALSE(motor->mainTween->Enabled());
}

TEST_F(WindowAnimationTest, CloseSwitchesOffAtOnceAndCallsBackAfterTheExitWithTheOverlayCleared) {
    WindowParam popup = Pair("A");
    registry->Open(MenuAnimationWindow::Generic, popup, nullptr);
    engine().RunFor(0.3);
    // The opening's entries are dropped so that the log holds just what the close writes.
    log.clear();
    Color seen{};
    bool overlayShown = true;
    // The overlay is read inside the callback, because the test has to show it was cleared before
    // the callback ran and not merely by the end.
    registry->Close(MenuAnimationWindow::Generic, popup, [&] {
        seen = overlay->color;
        overlayShown = overlay->gameObject->ActiveSelf();
        log.push_back("closed");
    });
    // These are the reverse of the opening order, and they happen before any engine time passes.
    EXPECT_EQ(log, (std::vector<std::string>{"A canvas off", "A window off"}));
    engine().RunFor(0.1);
    EXPECT_EQ(log.size(), 2u);
    engine().RunFor(0.2);
    EXPECT_EQ(log.back(), "closed");
    EXPECT_EQ(seen, Color::Clear());
    EXPECT_FALSE(overlayShown);
}

TEST_F(WindowAnimationTest, OpeningAnotherPopupDuringACloseDropsTheCloseCallback) {
    WindowParam a = Pair("A");
    WindowParam b = Pair("B");
    registry->Open(MenuAnimationWindow::Generic, a, nullptr);
    engine().RunFor(0.3);
    registry->Close(MenuAnimationWindow::Generic, a, Note("A closed"));
    // A third of the usual 0.3 seconds leaves the close unfinished when the second popup opens.
    engine().RunFor(0.1);
    registry->Open(MenuAnimationWindow::Generic, b, Note("B opened"));
    // This is long enough for both animations, so a close callback that was merely delayed would
    // still be caught.
    engine().RunFor(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A closed"), 0);
    EXPECT_EQ(log.back(), "B opened");
    EXPECT_TRUE(b.Object()->ActiveInHierarchy());
}

TEST_F(WindowAnimationTest, OpeningAnOpenPopupOrClosingAClosedOneStillEndsAndCallsBack) {
    WindowParam popup = Pair("A");
    registry->Open(MenuAnimationWindow::Generic, popup, Note("opened"));
    engine().RunFor(0.3);
    // Opening again has nothing to switch on, so the callback is the proof that the operation
    // ended.
    registry->Open(MenuAnimationWindow::Generic, popup, Note("opened again"));
    engine().RunFor(0.3);
    EXPECT_EQ(log.back(), "opened again");
    EXPECT_TRUE(popup.Object()->ActiveInHierarchy());
    registry->Close(MenuAnimationWindow::Generic, popup, Note("closed"));
    engine().RunFor(0.3);
    registry->Close(MenuAnimationWindow::Generic, popup, Note("closed again"));
    engine().RunFor(0.3);
    EXPECT_EQ(log.back(), "closed again");
    // The overlay is not left dimmed.
    EXPECT_FALSE(overlay->gameObject->ActiveSelf());
}

TEST_F(WindowAnimationTest, APopupOverAnOpenOneOpensAtOnceAndTheOverlayWaitsForTheLast) {
    WindowParam a = Pair("A");
    // The second window sits on the first one's canvas, so that canvas has to stay on until both
    // are closed.
    WindowParam b(a.Canvas(), GameObject::Create("B window", &a.Canvas()->transform));
    b.Object()->SetActive(false);
    registry->Open(MenuAnimationWindow::Generic, a, Note("A opened"));
    engine().RunFor(0.3);
    // The overlay is up: playing it would only take it down.
    registry->Open(MenuAnimationWindow::Generic, b, Note("B opened"));
    // No engine time has passed: with the overlay already up, the window opens and calls back
    // within the call.
    EXPECT_EQ(log.back(), "B opened");
    EXPECT_TRUE(b.Object()->ActiveSelf());
    EXPECT_EQ(motor->OpenWindowCount(), 2);
    registry->Close(MenuAnimationWindow::Generic, a, Note("A closed"));
    // The count drops from two to one, so there is no exit to play and the callback comes at once.
    EXPECT_EQ(log.back(), "A closed") << "B keeps the overlay up";
    EXPECT_TRUE(a.Canvas()->ActiveSelf()) << "B is still on the canvas";
    EXPECT_NEAR(overlay->Alpha(), 0.7f, 1e-5);
    registry->Close(MenuAnimationWindow::Generic, b, Note("B closed"));
    EXPECT_FALSE(a.Canvas()->ActiveSelf());
    // The last close does play the exit, so its callback has to wait even though the canvas is
    // already off.
    EXPECT_NE(log.back(), "B closed");
    engine().RunFor(0.3);
    EXPECT_EQ(log.back(), "B closed");
    EXPECT_FALSE(overlay->gameObject->ActiveSelf());
    EXPECT_EQ(motor->OpenWindowCount(), 0);
}

TEST_F(WindowAnimationTest, ExternalCloseRestoresTheNormalFadeEndBeforeItsCallback) {
    WindowParam popup = Pair("A");
    // The override is set before the opening, so this fade ends at 0.3 and not at the usual 0.7.
    animation->OverrideAlpha(0.3f);
    animation->ExternalOpen(popup, nullptr);
    engine().RunFor(0.3);
    EXPECT_NEAR(overlay->Alpha(), 0.3f, 1e-5);
    float fadeEndInCallback = 0;
    bool overriddenInCallback = true;
    // The values are copied inside the callback to prove the order: a popup opened from there
    // would already get the normal fade.
    animation->ExternalClose(popup, [&] {
        fadeEndInCallback = motor->mainTween->FadeEnd();
        overriddenInCallback = animation->isAlphaOverrided;
    });
    engine().RunFor(0.3);
    EXPECT_FLOAT_EQ(fadeEndInCallback, 0.7f);
    EXPECT_FALSE(overriddenInCallback);
}

TEST_F(WindowAnimationTest, OverlayOnlyOperationsSwitchNoWindow) {
    // The fade with no callback still darkens the overlay fully, to 1.2.
    animation->FadeAnimation(nullptr);
    engine().RunFor(0.3);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.2f);
    // No window takes part in this test, so an empty log here also shows that the fade reported
    // nothing.
    EXPECT_TRUE(log.empty());
    // JustClose keeps the overridden fade end; the next JustOpen uses it.
    animation->JustClose(Note("just closed"));
    engine().RunFor(0.3);
    EXPECT_EQ(log, std::vector<std::string>{"just closed"});
    EXPECT_FALSE(overlay->gameObject->ActiveSelf());
    animation->JustOpen(Note("just opened"));
    engine().RunFor(0.3);
    EXPECT_EQ(log.back(), "just opened");
    // The same 1.2 returns although the overlay was switched off in between, so the override
    // outlives JustClose, unlike ExternalClose above.
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.2f);
}

TEST_F(WindowAnimationTest, RegistryLookupsFallBackToTheFirstEntryAndOrderMinusOneIsTheDefault) {
    // The Menu kind has no entry of its own in this scene, so the lookup gives the same entry as
    // Generic.
    EXPECT_EQ(registry->GetAnimation(MenuAnimationWindow::Menu),
              registry->GetAnimation(MenuAnimationWindow::Generic));
    EXPECT_EQ(registry->GetRoot(MenuAnimationWindow::Menu)->root->Name(), "Popup Canvas");
    motor->OverrideOrder(7);
    EXPECT_EQ(motor->canvas->sortingOrder, 7);
    // Minus one is not used as an order itself: it puts the canvas back to 3 after the 7 above.
    motor->OverrideOrder(-1);
    EXPECT_EQ(motor->canvas->sortingOrder, 3);

    // With no entries there is no first one to fall back to, so both lookups return null.
    MenuAnimation empty;
    EXPECT_EQ(empty.GetAnimation(MenuAnimationWindow::Generic), nullptr);
    EXPECT_EQ(empty.GetRoot(MenuAnimationWindow::Generic), nullptr);
}

TEST_F(WindowAnimationTest, EachSceneFindsOrMakesItsOwnRegistry) {
    // The handle can tell that its object is gone after the scene changes, which the raw pointer
    // cannot.
    Handle<MenuAnimation> first(registry);
    EXPECT_EQ(MenuAnimation::Instance(), registry);
    LoadScene(kArenaScene);
    // Loading the scene destroyed the old registry. The fixture's pointer is from here on compared
    // as an address and not followed.
    EXPECT_FALSE(first);
    MenuAnimation* next = MenuAnimation::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, registry);
    // One placed in the scene by its builder is found, not duplicated.
    SceneManager::RegisterScene("With a registry", [] {
        GameObject::Instantiate(*Resources::Load(MenuAnimation::kTemplateName));
    });
    LoadScene("With a registry");
    MenuAnimation* placed = MenuAnimation::Instance();
    int registries = 0;
    // Every live object is counted, so an extra registry made by Instance would raise this to two.
    for (const auto& o : engine().Objects())
        if (o->IsAlive() && o->GetComponent<MenuAnimation>()) ++registries;
    EXPECT_EQ(registries, 1);
    // The instance must be the one the scene's builder placed; the count alone would not show
    // that.
    EXPECT_EQ(placed, GameObject::FindObjectOfType<MenuAnimation>(true));
}

}  // namespace
