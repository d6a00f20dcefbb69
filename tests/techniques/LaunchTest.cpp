/*
 * Plays whole casts in the test engine and judges them by the calls the server recorded and by the
 * shots currently taken from the pool. A test sets energy and facing, requests a technique, runs
 * the engine until a call or phase is reached and then checks the results. One fixture serves all
 * the cases of a loop, so records, energy and facing are set anew for each round and time is left
 * for the last cast to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "fighters/Joystick.h"
#include "fighters/JoystickController.h"
#include "records/UserTechnique.h"
#include "techniques/CharacterHelper.h"
#include "tests/techniques/CastFixture.h"
#include "world/DelegateHandler.h"

using namespace technique_tests;

namespace {

// Adds to the cast fixture a way to turn the fighter, to aim, and to read back the last call of a
// name.
class LaunchTest : public CastTest {
protected:
    void Face(int direction) { body->Flip(direction); }
    // The on-screen joystick held at that angle, in degrees from the right.
    JoystickController* Joystick(float angle) {
        // Built on first use, so a test that never aims has no joystick; later calls only move the
        // stick.
        if (!joystick) {
            GameObject* area = GameObject::Create("Joystick");
            joystick = area->AddComponent<JoystickController>();
            surface = area->AddComponent<FixedJoystick>();
            joystick->joystick = surface;
        }
        // Degrees divided by the degrees in one radian: 90 becomes about 1.5708, which gives an
        // input of nearly (0, 1), a stick pushed straight up.
        const double radians = static_cast<double>(angle) / 57.29578;
        surface->input = {static_cast<float>(std::cos(radians)),
                          static_cast<float>(std::sin(radians))};
        return joystick;
    }
    // The arguments of the last call of that name.
    NetArgs Last(const char* method) const {
        auto calls = server->CallsNamed(method);
        // No call gives empty arguments, which lets a test check that nothing was sent. Code that
        // indexes the result must first make sure the call has arrived.
        return calls.empty() ? NetArgs{} : calls.back().args;
    }
    // Both stay null until Joystick() is first called; the components belong to their game object,
    // not to the fixture.
    JoystickController* joystick = nullptr;
    FixedJoystick* surface = nullptr;
};

// ---- where shots start and which way they fly
// -----------------------------------------------------------------------

TEST_F(LaunchTest, LaunchPointsAndDirectionsFollowTheKindTheFacingAndTheAim) {
    // The orb cases show how the aim is limited: 60 degrees is sent as 20, -45 as -20 and 180 as
    // 0, yet straight up stays 90. On the ground the same 60 gives 0. Facing left negates x of the
    // ball's and the orb's launch point and direction, but not of the spread's.
    struct Case {
        const char* name;
        int technique;
        int facing;
        float joystick;
        bool grounded;
        Vector2 point;      // of the launch call
        Vector2 direction;  // its move direction
        int launchDirection;
        float angle;      // its rotation angle
        int pivotFacing;  // of "SyncRotation"; 0: none sent
        float pivotAngle;
    };
    // clang-format off
    const Case cases[] = {
        {"ball facing right", 1, 1, 0, false, {0.6f, 0.1f}, {1, 0}, 1, 0, 0, 0},
        {"ball facing left", 1, -1, 0, false, {-0.6f, 0.1f}, {-1, 0}, -1, 0, 0, 0},
        // A multiple launch's offsets and directions are not mirrored; the call carries its
        // last shot.
        {"spread facing right", 2, 1, 0, false, {0.6f, -0.3f}, {1, -0.2f}, 1, 0, 0, 0},
        {"spread facing left", 2, -1, 0, false, {0.6f, -0.3f}, {1, -0.2f}, 1, 0, 0, 0},
        {"orb aimed up, airborne", 5, 1, 60, false, {0.6f, 0.2f}, {1, 0}, 1, 20, 1, 20},
        {"orb aimed straight up, facing left", 5, -1, 90, false, {-0.6f, 0.2f}, {-1, 0}, -1, 90, -1, 90},
        {"orb aimed down", 5, 1, -45, false, {0.6f, 0.2f}, {1, 0}, 1, -20, 1, -20},
        {"orb aimed back", 5, 1, 180, false, {0.6f, 0.2f}, {1, 0}, 1, 0, 1, 0},
        {"orb aimed on the ground", 5, 1, 60, true, {0.6f, 0.2f}, {1, 0}, 1, 0, 1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, Last and CountCalls would find the calls of the case before, and the wait
        // for "SyncTechnique" would end at once.
        server->ClearRecords();
        fighter->ChargeEnergy = 10;
        fighter->Grounded = c.grounded;
        Face(c.facing);
        Joystick(c.joystick);
        casting->RequestTechnique(c.technique);
        // Technique 5 is held and charged, so it launches only after the explicit output call; the
        // others launch by themselves.
        if (c.technique == 5) {
            engine().RunFor(0.3 + 1.2);
            casting->OnOutputTechnique(5);
        }
        // Fatal on timeout, because the lines below index into the arguments and an absent call
        // would leave them empty.
        ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SyncTechnique") > 0; }, 5));
        NetArgs launch = Last("SyncTechnique");
        EXPECT_EQ(launch[2], platform::NetValue(c.point));
        EXPECT_EQ(launch[3], platform::NetValue(c.direction));
        EXPECT_EQ(launch[6], platform::NetValue(c.launchDirection));
        EXPECT_EQ(launch[7], platform::NetValue(c.angle));
        NetArgs rotation = Last("SyncRotation");
        // Only the aimed technique turns the pivot, so for the ball and the spread the call must
        // be absent altogether.
        if (c.pivotFacing == 0) {
            EXPECT_TRUE(rotation.empty());
        } else {
            ASSERT_EQ(rotation.size(), 3u);
            // In the air the pivot sits at the launch offset with x turned by the facing, so
            // facing left gives (-0.6, 0.2). On the ground it stays at the origin.
            Vector2 local = c.grounded ? Vector2{} : Vector2{0.6f * c.facing, 0.2f};
            EXPECT_EQ(rotation[0], platform::NetValue(local));
            EXPECT_EQ(rotation[1], platform::NetValue(c.pivotAngle));
            EXPECT_EQ(rotation[2], platform::NetValue(c.pivotFacing));
        }
        // Ends the cast before the wait, so the next case starts from rest.
        casting->StopTechniqueImmediately();
        engine().RunFor(3);  // every shot back in the pool
    }
}

TEST_F(LaunchTest, AWaveRowsItsShotsMirroredAndInterleavedOnTheFloor) {
    Floor();
    // The second pass checks that facing left swaps the signs while the order, mirrored shot
    // first, stays the same.
    for (int facing : {1, -1}) {
        SCOPED_TRACE(facing);
        fighter->ChargeEnergy = 10;
        Face(facing);
        casting->RequestTechnique(3);
        std::vector<float> xs;
        // Frame by frame, record each new shot's place.
        ASSERT_TRUE(engine().RunUntil(
            [&] {
                // The condition also does the collecting: it notes places on each check and stops
                // the run when the cast is over. A shot is seen in many frames, so an x within
                // 0.001 of a known one is skipped; real places are at least 1.2 apart.
                for (TechniqueComponent* shot : TakenShots()) {
                    float x = shot->configuration->HeadTransform()->Position().x;
                    if (std::none_of(xs.begin(), xs.end(),
                                     [x](float seen) { return std::abs(seen - x) < 1e-3f; }))
                        xs.push_back(x);
                }
                return !fighter->OnTechnique;
            },
            5));
        // The mirrored row first, alternating: the instantiate offset 0.8, the wave's 0.2, then
        // 1.2 apart (random heights, fixed places).
        std::vector<float> expected;
        // The distances are 1.0, 2.2 and 3.4. Facing right gives -1, 1, -2.2, 2.2, -3.4, 3.4;
        // facing left gives the same with the signs reversed.
        for (int i = 0; i < 3; ++i) {
            float out = 1.0f + 1.2f * static_cast<float>(i);
            expected.push_back(-out * facing);
            expected.push_back(out * facing);
        }
        // Checked first and fatally, since the loop below indexes both lists together.
        ASSERT_EQ(xs.size(), expected.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4) << i;
        engine().RunFor(1);
    }
}

// ---- a stop or a death in each phase of a cast
// -------------------------------------------------------------------

TEST_F(LaunchTest, AStopOrADeathInAnyPhaseLeavesNoKeptShotPivotOrLaterCall) {
    // A point in a cast at which it is cut off. Each one is tried with a stop and then with a
    // death.
    struct Phase {
        const char* name;
        int technique;
        // Runs until the phase is under way.
        std::function<bool()> reached;
    };
    // The phase conditions hold this and the next lambda by reference, so both must be declared
    // first and outlive the table.
    auto calls = [this](const char* method) { return server->CountCalls(method); };
    // Searches every recorded call, so it holds for the current cast only because the records are
    // cleared at the start of each round.
    auto animation = [this](const char* hash) {
        for (const auto& call : server->CallsNamed("SyncAnimation"))
            if (call.args[0] == platform::NetValue(std::string(hash))) return true;
        return false;
    };
    // Technique 4 appears twice: once after its launch call, once when its end animation has been
    // sent.
    const Phase phases[] = {
        {"wind-up", 1, [&] { return animation("special_1"); }},
        {"charge", 5, [&] { return fighter->ChargeTechnique > 0.5f; }},
        {"kept shots flying", 2, [&] { return calls("SyncTechnique") > 0; }},
        {"beam draining", 4, [&] { return calls("SyncTechnique") > 0; }},
        {"end animation", 4, [&] { return animation("beam_end"); }},
        {"wave frames", 3, [&] { return !TakenShots().empty(); }},
    };
    Floor();
    for (bool death : {false, true}) {
        for (const Phase& phase : phases) {
            SCOPED_TRACE(std::string(phase.name) + (death ? ", death" : ", stop"));
            server->ClearRecords();
            // Undoes the death of the round before, so that the fighter can cast again.
            fighter->Dead = false;
            fighter->ChargeEnergy = 10;
            // A charge left over from an earlier round would satisfy the charge phase's condition
            // before the cast had begun.
            fighter->ChargeTechnique = 0;
            Face(1);
            // Aimed upwards so that the orb has a direction to turn its pivot to when it is cut
            // off.
            Joystick(60);
            casting->RequestTechnique(phase.technique);
            ASSERT_TRUE(engine().RunUntil(phase.reached, 5));
            // One more frame, so the end comes inside the phase and not on the step that began it.
            engine().Tick();
            EndCast(death);
            EXPECT_TRUE(casting->instantiateData.empty());
            // Taken right after the end, as the value that the later check must not exceed.
            float charge = fighter->ChargeTechnique;
            EXPECT_EQ(casting->userPivot, nullptr);
            // The figure's renderer has to hang under its usual parent again, since there is no
            // pivot left to carry it.
            EXPECT_EQ(body->rendererObject->Parent(), body->animationObject);
            engine().RunFor(0.3);  // what the stop itself sends has arrived
            // The total is taken only now, so calls sent by the ending itself do not count; 3 s
            // later it must be unchanged, which catches timers and coroutines that outlive the
            // cast.
            size_t sent = Calls().size();
            engine().RunFor(3);
            EXPECT_EQ(Calls().size(), sent) << "a call after the end";
            EXPECT_TRUE(TakenShots().empty());
            // Not an equality, because the charge may fall after the end; it must only not rise.
            EXPECT_LE(fighter->ChargeTechnique, charge) << "the charge stopped growing";
        }
    }
}

// ---- the helper figure and the mission hub at the end of a step
// -------------------------------------------------------------------

TEST_F(LaunchTest, AShownHelperGoesWithTheStepAndIsAnnouncedOnlyWithoutTheEndCall) {
    // Filled by the delegate below and emptied at the start of each case, so it holds the
    // movements of one cast.
    std::vector<Movement> reported;
    DelegateHandler::Current()->onMovementDelegate.Add([&](Movement m) { reported.push_back(m); });
    // ForceDisposeHelper is expected once, when the step ends without its end call. A step that
    // sends its end call, or an immediate stop, must remove the helper without it.
    struct Case {
        const char* name;
        bool finishByCall;
        bool stop;
        size_t disposeCalls;
    };
    for (Case c : {Case{"step announced by its end call", true, false, 0},
                   Case{"step without an end call", false, false, 1},
                   Case{"immediate stop", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        server->ClearRecords();
        reported.clear();
        fighter->ChargeEnergy = 10;
        // Works on a copy, so the changed finish flag does not reach the shared settings.
        auto settings = Copy(101);
        settings->finishSettings.finishTechniqueByRPC = c.finishByCall;
        // Drops the technique equipped by the case before, so that number 10 stands for this
        // case's settings alone.
        attributes->techniqueData.clear();
        Equip(10, {{false, settings}});
        casting->RequestTechnique(10);
        // The handle turns false when the object is destroyed, so the check below never touches a
        // dead pointer.
        platform::Handle<GameObject> helper(GameObject::Create("helper"));
        // Attached after the request, while the cast is under way, so the step has a helper to
        // take with it when it ends.
        casting->characterHelper = helper->AddComponent<CharacterHelper>();
        if (c.stop) {
            // The stop comes 0.1 s into the cast; the other cases get 0.6 s to finish by
            // themselves.
            engine().RunFor(0.1);
            casting->StopTechniqueImmediately();
        }
        engine().RunFor(0.6);
        EXPECT_FALSE(helper);
        EXPECT_EQ(server->CountCalls("ForceDisposeHelper"), c.disposeCalls);
        if (!c.stop) {
            // The calls of the cast said it was shown.
            EXPECT_EQ(Last("SyncTechnique").back(), platform::NetValue(1));
            // Compares the whole list, so a second Idle or any other movement fails as well as a
            // missing one.
            EXPECT_EQ(reported, (std::vector<Movement>{Movement::Idle}));
        }
    }
}

}  // namespace
