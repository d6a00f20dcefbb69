/*
 * Checks the stamina gauge and the transformation gauge of one fighter by stepping the engine in
 * exact frames. A request registers a gauge for updates and changes its value by a rate per
 * second; at or below zero it fires its callback, leaves the update list and waits before
 * restoring. The tests follow that cycle, the ways to enter or interrupt it, and the value shown
 * on the HUD.
 */
#include <gtest/gtest.h>

#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerST.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayHUD.h"
#include "platform/engine/Engine.h"
#include "tests/support/GameTest.h"
#include "tests/support/ShippedFighter.h"

using platform::GameObject;
using testing_support::GameTest;

namespace {

// A frame that is exact in binary.
constexpr float kFrame = 1.0f / 64.0f;

// The two gauges get different restore rates, so a test can tell whose rate is in use.
class Gauges : public GameTest {
protected:
    Gauges() {
        fighter = testing_support::MakeOwnFighter("fighter");
        // It stands where it is made.
        fighter->ControllerRigidbody()->ForceKinemactic();
        stamina = fighter->_stamina;
        st = fighter->_ST;
        stamina->restaureFrequency = 0.5f;
        st->restaureFrequency = 0.25f;
        hud = GameObject::Create("HUD")->AddComponent<GameplayHUD>();
    }

    // With this frame length 64 frames are one second, so the counts in the tests can be read as
    // time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Tick(kFrame);
    }
    // Shows whether a gauge really joined or left the fighter's update list, beyond what its own
    // flag says.
    size_t Registrations() const { return fighter->ControllerUpdate()->updateData.size(); }

    PlayerInstance* fighter = nullptr;
    ControllerStamina* stamina = nullptr;
    ControllerST* st = nullptr;
    GameplayHUD* hud = nullptr;
};

}  // namespace

TEST_F(Gauges, DrainRunsOutOnceThenRestoresHalfASecondLaterUntilFull) {
    int finished = 0, complete = 0;
    stamina->whenStaminaComplete = [&] { ++complete; };
    stamina->Request(-0.5f, [&] { ++finished; });
    stamina->Request(-0.5f, [&] { ++finished; });  // registered once
    EXPECT_TRUE(stamina->Initialized());
    EXPECT_EQ(Registrations(), 1u);

    // One second at -0.5 takes the full gauge from 1 to 0.5.
    Frames(64);
    EXPECT_FLOAT_EQ(stamina->currentStamina, 0.5f);
    EXPECT_FLOAT_EQ(hud->stamina, 0.5f);
    Frames(64);  // reaches 0 exactly: the run-out
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(stamina->whenStaminaFinished);
    EXPECT_FALSE(stamina->Initialized());
    EXPECT_EQ(Registrations(), 0u);
    EXPECT_FLOAT_EQ(stamina->currentStamina, 0);

    // 31 frames are just short of the half-second wait and the two after them pass it, so the wait
    // is bounded from both sides.
    Frames(31);  // not yet half a second
    EXPECT_FALSE(stamina->Initialized());
    Frames(2);
    EXPECT_TRUE(stamina->Initialized());
    EXPECT_FLOAT_EQ(stamina->targetFrequency, 0.5f);
    EXPECT_GT(stamina->currentStamina, 0);

    // The gauge has already gained a little by now, so two more seconds would pass 1; the exact 1
    // proves that it stops at full.
    Frames(2 * 64);  // 0.5 per second from 0: full within two seconds
    EXPECT_FLOAT_EQ(stamina->currentStamina, 1);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(stamina->Initialized());
    EXPECT_EQ(Registrations(), 0u);
}

TEST_F(Gauges, ConsumeHasNoFloorAndEachRunOutWaitsBeforeTheRestoreResumes) {
    stamina->currentStamina = 0.3f;
    stamina->Consume(0.5f);
    EXPECT_FLOAT_EQ(stamina->currentStamina, -0.2f);
    EXPECT_FLOAT_EQ(hud->stamina, -0.2f);
    EXPECT_FALSE(stamina->Initialized());  // spending does not start anything
    EXPECT_FLOAT_EQ(stamina->targetFrequency, 0);

    // A restore that starts below zero is cut short, since the run-out test looks at the value and
    // not at the direction. Each wait then gains one frame, 0.5 / 64 = 0.0078125, so -0.2 first
    // becomes -0.1921875.
    stamina->InitializeRestaure();
    Frames(1);  // one frame of restore, still at or below 0: a run-out
    float afterFirst = -0.2f + 0.5f * kFrame;
    EXPECT_FLOAT_EQ(stamina->currentStamina, afterFirst);
    EXPECT_FALSE(stamina->Initialized());
    Frames(31);
    EXPECT_FLOAT_EQ(stamina->currentStamina, afterFirst);
    Frames(2);  // the wait is over: one more frame of restore, and the next run-out
    EXPECT_FLOAT_EQ(stamina->currentStamina, afterFirst + 0.5f * kFrame);
    EXPECT_FALSE(stamina->Initialized());
}

TEST_F(Gauges, DrainRequestDuringTheRestoreReplacesTheRateFromTheCurrentValue) {
    stamina->currentStamina = 0.5f;
    stamina->InitializeRestaure();
    // Half a second at 0.5 adds 0.25. The drain that follows takes the same amount off again,
    // starting from 0.75 and not from a full gauge.
    Frames(32);
    EXPECT_FLOAT_EQ(stamina->currentStamina, 0.75f);
    int finished = 0;
    stamina->Request(-0.5f, [&] { ++finished; });
    EXPECT_EQ(Registrations(), 1u);
    Frames(32);
    EXPECT_FLOAT_EQ(stamina->currentStamina, 0.5f);
    EXPECT_EQ(finished, 0);
}

TEST_F(Gauges, RunOutCallbackMayRequestAgain) {
    // One frame at -1 takes off 1/64, about 0.0156, so 0.01 runs out in the first frame.
    stamina->currentStamina = 0.01f;
    int second = 0;
    // The new request is made while the run-out is still being handled, so nothing done after the
    // callback may clear the registration, rate or callback it has just set.
    stamina->Request(-1, [&] { stamina->Request(-0.25f, [&] { ++second; }); });
    Frames(1);
    // The callback's own request stands: registered, with its rate and callback.
    EXPECT_TRUE(stamina->Initialized());
    EXPECT_EQ(Registrations(), 1u);
    EXPECT_FLOAT_EQ(stamina->targetFrequency, -0.25f);
    EXPECT_TRUE(stamina->whenStaminaFinished);
    // The value is still below zero, so the second request runs out on its first frame.
    Frames(1);
    EXPECT_EQ(second, 1);
}

// The two checks are independent: 0.09 is too little to count as some stamina, yet it is enough
// for an amount of 0.05. Below zero even an amount of 0 is refused.
TEST_F(Gauges, HaveStaminaThresholds) {
    struct Case {
        float current, amount;
        bool some, enough;
    };
    // Some stamina is at least 0.1; an amount is enough up to the whole gauge.
    for (Case c : {Case{0.1f, 0.3f, true, false}, Case{0.09f, 0.05f, false, true},
                   Case{0.3f, 0.3f, true, true}, Case{0.25f, 0.3f, true, false},
                   Case{-0.1f, 0, false, false}}) {
        stamina->currentStamina = c.current;
        EXPECT_EQ(stamina->HaveStamina(), c.some) << c.current;
        EXPECT_EQ(stamina->HaveStamina(c.amount), c.enough) << c.current << " " << c.amount;
    }
}

TEST_F(Gauges, StopRestaureLeavesTheListButAWaitingRestoreStillStarts) {
    stamina->currentStamina = 0.01f;
    // A null callback is allowed; the run-out then only starts the wait.
    stamina->Request(-1, nullptr);
    Frames(1);  // run-out: the restore waits
    stamina->InitializeRestaure();
    stamina->StopRestaure();
    EXPECT_FALSE(stamina->Initialized());
    EXPECT_EQ(Registrations(), 0u);
    // 33 frames pass the half second. StopRestaure ended the running restore but not the wait
    // begun by the run-out, so the gauge registers again.
    Frames(33);
    EXPECT_TRUE(stamina->Initialized());
}

TEST_F(Gauges, TransformationGaugeShowsTenTimesItsValueOnTheSoulBar) {
    st->Configure(0.5f);
    EXPECT_FLOAT_EQ(hud->soul, 5);
    EXPECT_FALSE(st->registred);
    int finished = 0;
    st->Request(-0.2f, [&] { ++finished; });
    EXPECT_TRUE(st->registred);
    // 160 frames at -0.2 per second use up exactly the 0.5 that was configured.
    Frames(5 * 64 / 2);  // 2.5 s at -0.2 per second
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(st->registred);
    EXPECT_LE(hud->soul, 0);
    // A step of 0.2 / 64 is not exact in binary, so the end value may lie slightly below zero and
    // is compared with a tolerance.
    EXPECT_NEAR(hud->soul, 0, 1e-4);
    Frames(34);
    EXPECT_TRUE(st->registred);
    EXPECT_FLOAT_EQ(st->targetFrequency, 0.25f);
    // The stamina gauge was never touched.
    EXPECT_FLOAT_EQ(stamina->currentStamina, 1);
    EXPECT_FALSE(stamina->Initialized());

    st->currentStamina = 0.2f;
    // A reset fills the gauge to 1 and does not return to the 0.5 given to Configure.
    st->ResetComponent();
    EXPECT_FLOAT_EQ(st->currentStamina, 1);
}
