/*
 * Runs tweens against the test engine's clock and checks values, callbacks and lifetimes at chosen
 * moments. A test starts its tweens, lets the engine run for a span and compares the result with
 * what that share of the duration should give. Callbacks write to locals captured by reference or
 * to the fixture's log. The later tests drive a window fade that runs on the same tweens, so
 * completing tweens early also ends the window's animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"
#include "platform/ui/WindowTween.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class TweenTest : public EngineTest {
protected:
    // Callbacks append here, so comparing the whole vector checks their order and also that
    // nothing else fired.
    std::vector<std::string> log;
};

TEST_F(TweenTest, MoveScaleAndFadeReachTheirTargetOnTheClockAndCompleteOnce) {
    RectTransform* rect = RectTransform::Create("Panel");
    auto* image = rect->gameObject->AddComponent<Image>();
    image->SetAlpha(0);
    int done = 0;
    Tween::Move(rect, {100, 0}, 1, Ease::Linear).OnComplete([&] { ++done; });
    Tween::Scale(rect->transform, {2, 2, 1}, 1, Ease::Linear);
    Tween::Fade(image, 1, 0.4f);
    // Halfway through the one-second tweens x is 100 * 0.5 = 50 and the scale is 1 + (2 - 1) * 0.5
    // = 1.5, while the 0.4-second fade has already ended and must hold its target.
    engine().RunFor(0.5, 0.05);
    EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3);
    EXPECT_NEAR(rect->transform->LocalScale().x, 1.5f, 1e-3);
    EXPECT_FLOAT_EQ(image->Alpha(), 1);
    EXPECT_EQ(done, 0);
    // Brings the total to 1.1 seconds, past the duration, so the value has to stop at its target
    // instead of running on to 110.
    engine().RunFor(0.6, 0.05);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EasesStartAndEndOnTheirEnds) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
}

TEST_F(TweenTest, GameTimeTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    float scaled = 0, unscaled = 0;
    Tween::Value(0, 1, 1, [&](float v) { scaled = v; });
    Tween::Value(0, 1, 1, [&](float v) { unscaled = v; }).SetUnscaled();
    // Set after both tweens have started, so a running tween has to follow it: 0.5 seconds at half
    // speed advance the scaled one by 0.25.
    engine().SetTimeScale(0.5f);
    engine().RunFor(0.5, 0.05);
    EXPECT_NEAR(scaled, 0.25f, 1e-3);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3);
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsTargetAndWaitsWhileItsOwnerIsOff) {
    RectTransform* rect = RectTransform::Create("Panel");
    bool completed = false;
    Tween::Move(rect, {10, 0}, 1).OnComplete([&] { completed = true; });
    GameObject::Destroy(rect->gameObject);
    engine().RunFor(2);
    EXPECT_FALSE(completed);

    auto* owner = GameObject::Create("Owner")->AddComponent<Image>();
    float value = 0;
    Tween::Value(
        0, 1, 1, [&](float v) { value = v; }, Ease::Linear)
        .Bind(owner);
    owner->SetEnabled(false);
    // Twice the duration passes while the owner is off. None of it is caught up later: 0.5 seconds
    // after switching on, the value is only 0.5.
    engine().RunFor(2);
    EXPECT_FLOAT_EQ(value, 0);
    owner->SetEnabled(true);
    engine().RunFor(0.5, 0.05);
    EXPECT_NEAR(value, 0.5f, 1e-3);
}

TEST_F(TweenTest, CompleteAllFinishesRunningTweensAtOnceWithTheirCallbacks) {
    RectTransform* rect = RectTransform::Create("Panel");
    Tween::Move(rect, {10, 20}, 3).OnComplete([&] {
        log.push_back("moved");
        Tween::Value(0, 1, 1, nullptr).OnComplete([&] { log.push_back("next"); });
    });
    Tween killed = Tween::Value(0, 1, 1, nullptr).OnComplete([&] { log.push_back("killed"); });
    // A killed tween drops its callback, so "killed" must be missing from the log below.
    killed.Kill();
    Tween::CompleteAll();
    EXPECT_EQ(rect->anchoredPosition, (Vector2{10, 20}));
    // A tween started by a callback keeps running until the next call.
    EXPECT_EQ(log, std::vector<std::string>{"moved"});
    Tween::CompleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "next"}));
}

class WindowTweenTest : public TweenTest {
protected:
    WindowTweenTest() {
        GameObject* object = GameObject::Create("Overlay");
        overlay = object->AddComponent<Image>();
        overlay->color = Color::Clear();
        object->SetActive(false);
        // The tween sits on an object of its own that stays active, because the overlay starts
        // hidden and Play has to switch it on.
        tween = GameObject::Create("Tween")->AddComponent<WindowTween>();
        tween->target = overlay;
        tween->duration = 0.2f;
        tween->onIntroEnd.Add([&] { log.push_back("intro end"); });
        tween->onExitEnd.Add([&] { log.push_back("exit end"); });
    }
    Image* overlay = nullptr;
    WindowTween* tween = nullptr;
};

TEST_F(WindowTweenTest, EachPlayFlipsTheStateAndRaisesThatDirectionsEnd) {
    tween->Play();
    EXPECT_TRUE(tween->IsOpen());
    EXPECT_TRUE(overlay->gameObject->ActiveSelf());
    engine().RunFor(0.25);
    EXPECT_NEAR(overlay->Alpha(), 0.7f, 1e-5);
    tween->Play();
    EXPECT_FALSE(tween->IsOpen());
    engine().RunFor(0.25);
    EXPECT_NEAR(overlay->Alpha(), 0, 1e-5);
    EXPECT_EQ(log, (std::vector<std::string>{"intro end", "exit end"}));
}

TEST_F(WindowTweenTest, APlayDuringTheAnimationTurnsItAroundAndOnlyTheNewEndIsRaised) {
    tween->Play();
    // Half of the 0.2-second intro. The second play replaces it, so the intro's end must not be
    // raised later.
    engine().RunFor(0.1);
    tween->Play();
    engine().RunFor(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"exit end"});
    EXPECT_NEAR(overlay->Alpha(), 0, 1e-5);
}

TEST_F(WindowTweenTest, FadeEndsAndStateCanBeSetWithoutPlaying) {
    tween->SetFade(0, 1.2f);
    tween->Play();
    Tween::CompleteAll();
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.2f);
    EXPECT_EQ(log, std::vector<std::string>{"intro end"});
    // Told it is closed, the next play is an intro again.
    tween->SetState(false);
    tween->Play();
    Tween::CompleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"intro end", "intro end"}));
    // Switched off, it waits.
    tween->SetEnabled(false);
    // The state is open after the last intro, so this play is an exit, and it finishes only once
    // the component is on again.
    tween->Play();
    engine().RunFor(1);
    EXPECT_EQ(log.size(), 2u);
    tween->SetEnabled(true);
    engine().RunFor(1);
    EXPECT_EQ(log.back(), "exit end");
}

}  // namespace
