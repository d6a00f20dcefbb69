/*
 * Runs a fighter through real physics steps and checks the state, velocity, animation and sounds
 * that walking, jumping, flying, landing and wall contact leave behind. The base fixture lays a
 * ground and a wall and lets the fighter settle; the derived ones start it beside the wall,
 * hanging there, or connected to a game server. Tests call the controllers directly or set the
 * input flags themselves, and the physics moves on only when the engine is ticked. A check right
 * after a call therefore sees its immediate effect, while one after `Steps` or `Land` sees what
 * the ground and wall probes made of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/FighterMovement.h"
#include "fighters/FightersContent.h"
#include "fighters/PlayerInstance.h"
#include "fighters/RaycastHandler.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/Audio.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/ShippedFighter.h"

using platform::GameObject;
using platform::Vector2;
using testing_support::GameTest;

namespace {

// One physics step per frame.
constexpr float kStep = 0.02f;

// A fighter of the sample set on a flat sample ground (top at y = 0, from x = -10 to 10) with a
// wall on the right (its face at x = 3), in the menu scene, which holds the hub and its sound.
class FighterOnGround : public GameTest {
protected:
    FighterOnGround() {
        // The physics step equals the frame time passed to Tick, which is what makes one tick one
        // step and lets the tests turn seconds into step counts.
        engine().SetFixedDeltaTime(kStep);
        LoadScene("Main");
        // Blocks are placed by their centre: -0.5 plus half the height of 1 gives the top at 0,
        // and the wall's 3.5 minus half its width of 1 gives the face at 3.
        Block("Ground", "Ground", {0, -0.5f}, {20, 1});
        Block("Wall", "Wall", {3.5f, 5}, {1, 10});
        fighter = MakeFighter("HumanAttributes", {0, 0.05f});
        Steps(10);  // settles on the ground
    }

    // The block is returned so that a test can destroy it again before it places another.
    GameObject* Block(const char* name, const char* tag, Vector2 centre, Vector2 size) {
        GameObject* object = GameObject::Create(name);
        object->SetTag(tag);
        object->transform.SetPosition(centre);
        object->AddComponent<platform::BoxCollider2D>()->SetSize(size);
        return object;
    }

    // The three animations get short names that the tests compare with. ResetSpeed follows the two
    // attribute calls so that the speed is taken from this character's data.
    PlayerInstance* MakeFighter(const std::string& character, Vector2 at) {
        PlayerInstance* p = testing_support::MakeOwnFighter("fighter");
        p->transform->SetPosition(at);
        p->_animation->idleAnimation = "I";
        p->_animation->runAnimation = "R";
        p->_animation->energyAnimation = "E";
        const AttributeData& data =
            content->Get<FightersContent>().fighterMovement.characters.at(character);
        p->attributes->ConfigureAttribute(data);
        p->attributes->OverrideAttribute(data.attributeData);
        p->attributes->ResetSpeed();
        return p;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine().Tick(kStep);
    }
    // Steps until the fighter stands on the ground again (at most 3 s).
    bool Land() {
        // Ticks before it looks, so a fighter just moved by hand gets at least one step to refresh
        // a stale Grounded. False means the time ran out, so callers assert on the result.
        for (int i = 0; i < 150; ++i) {
            engine().Tick(kStep);
            if (fighter->Grounded) return true;
        }
        return false;
    }

    ControllerJump& Jump() { return *fighter->ControllerJump(); }
    ControllerMovement& Movement() { return *fighter->ControllerMovement(); }
    platform::Rigidbody2D& Body() { return *fighter->ControllerRigidbody()->RB(); }
    Vector2 Velocity() { return Body().Velocity(); }
    Vector2 Position() { return fighter->transform->Position().XY(); }
    const std::string& Animation() { return fighter->Animation()->LastAnimation(); }
    size_t PhysicsRegistrations() { return fighter->ControllerUpdate()->fixedData.size(); }
    // The one-shot clips played since the last call.
    std::vector<std::string> Sounds() {
        // Reads on from `heard` and then moves it to the end of the list, so a clip is reported
        // once. Events of other kinds are passed over but count as heard too. Calling it and
        // ignoring the result drops whatever was played before the action under test.
        auto& events = engine().GetOrAddSystem<platform::AudioSystem>()->events;
        std::vector<std::string> clips;
        for (size_t i = heard; i < events.size(); ++i)
            if (events[i].action == "oneshot") clips.push_back(events[i].clip);
        heard = events.size();
        return clips;
    }

    PlayerInstance* fighter = nullptr;
    size_t heard = 0;
};

using Clips = std::vector<std::string>;

}  // namespace

// The ten steps in the fixture's constructor have already run the probe, so the test only reads
// the result.
TEST_F(FighterOnGround, StandsOnTheGroundFromTheProbe) {
    EXPECT_TRUE(fighter->Grounded);
    EXPECT_EQ(Jump().CurrentJump(), 0);
    EXPECT_NEAR(Position().y, 0, 0.05f);
}

TEST_F(FighterOnGround, WalksAtItsSpeedAndStops) {
    const float speed = fighter->Attributes()->MovementSpeed();
    ASSERT_FLOAT_EQ(speed, 3.2f);  // the sample character's Speed factor

    Movement().DoMovement(1, false);
    // The repeated call must not add a second entry to the physics-step list, or the walk would be
    // handled twice in a step.
    Movement().DoMovement(1, false);
    EXPECT_EQ(PhysicsRegistrations(), 1u);  // registered once
    EXPECT_EQ(Animation(), "R");
    float start = Position().x;
    Steps(25);  // half a second
    EXPECT_FLOAT_EQ(Velocity().x, speed);
    // 25 steps of 0.02 s at 3.2 per second give 1.6 units; the tolerance leaves room for the start
    // of the walk.
    EXPECT_NEAR(Position().x - start, speed * 0.5f, 0.1f);
    EXPECT_TRUE(fighter->Grounded);

    Movement().StopMovement();
    EXPECT_EQ(Movement().Direction(), 0);
    EXPECT_EQ(PhysicsRegistrations(), 0u);
    // A standing fighter is kinematic, so gravity and contacts don't shift it, and the position
    // after ten more steps can be compared without a tolerance.
    EXPECT_TRUE(Body().IsKinematic());
    EXPECT_EQ(Animation(), "I");
    float stopped = Position().x;
    Steps(10);
    EXPECT_FLOAT_EQ(Position().x, stopped);

    // The other way turns the fighter.
    Movement().DoMovement(-1, false);
    EXPECT_EQ(fighter->ControllerTransform()->Direction(), -1);
    // Walking needs the body dynamic again; this is already so before the first step.
    EXPECT_FALSE(Body().IsKinematic());
    Steps(5);
    EXPECT_FLOAT_EQ(Velocity().x, -speed);
    EXPECT_LT(Position().x, stopped);
    Movement().DeRegisterMovement();
    Movement().DeRegisterMovement();  // not registered: nothing
    EXPECT_EQ(PhysicsRegistrations(), 0u);
}

// One pass through the whole cycle: two jumps use up the allowance, the third press starts the
// flight, the release drops the fighter, and the landing gives both jumps back.
TEST_F(FighterOnGround, JumpsOnceAndTwiceThenFliesWhileJumpIsHeldAndFallsWhenReleased) {
    fighter->ChargeEnergy = 10;
    Sounds();
    Jump().OnJump();
    EXPECT_FLOAT_EQ(Velocity().y, 8);  // the first jump speed
    EXPECT_EQ(Jump().CurrentJump(), 1);
    EXPECT_TRUE(fighter->OnJump());
    EXPECT_EQ(Animation(), "J1");
    EXPECT_EQ(Sounds(), Clips{"fx/jump"});
    // 0.2 s is enough to rise clear of the ground, so the next press is a jump in the air.
    Steps(10);
    EXPECT_FALSE(fighter->Grounded);

    Jump().OnJump();
    EXPECT_FLOAT_EQ(Velocity().y, 6);
    EXPECT_EQ(Jump().CurrentJump(), 2);
    EXPECT_EQ(Animation(), "J2");
    EXPECT_EQ(Sounds(), Clips{"fx/jump-second"});
    EXPECT_FALSE(Jump().IsJumpAvaiable());

    // No jump left, and the sample character may fly.
    Jump().OnJump();
    EXPECT_TRUE(fighter->Fly());
    EXPECT_EQ(Animation(), "F");
    // Gravity is off during the flight, so only the fly speed and the drag decide how fast the
    // fighter rises.
    EXPECT_FLOAT_EQ(Body().GravityScale(), 0);
    float y = Position().y;
    Steps(25);
    // Set each frame; the flight's drag of 10 then acts over the step.
    const float rise = fighter->Attributes()->FlySpeed / (1 + 10 * kStep);
    // The drag divides the speed by 1 + 10 * 0.02 = 1.2, so the velocity read after a step is
    // FlySpeed / 1.2, not FlySpeed.
    EXPECT_NEAR(Velocity().y, rise, 1e-4);
    EXPECT_NEAR(Position().y - y, rise * 0.5f, 0.05f);
    // Two energy per second outside the lobby.
    EXPECT_NEAR(fighter->ChargeEnergy, 9, 0.05f);

    // Walking input changes only the sideways speed.
    Movement().DoMovement(1, false);
    // Walking in flight has an animation of its own, and ExternalStop below has to bring back "F"
    // without ending the flight.
    EXPECT_EQ(Animation(), "DA2");
    Steps(2);
    EXPECT_FLOAT_EQ(Velocity().x, fighter->Attributes()->MovementSpeed());
    EXPECT_NEAR(Velocity().y, rise, 1e-4);
    Movement().ExternalStop();
    EXPECT_EQ(Animation(), "F");

    Jump().OnStopJump();
    EXPECT_FALSE(fighter->Fly());
    // The release must restore the gravity scale, or the fighter would hang in the air and Land
    // would time out.
    EXPECT_FLOAT_EQ(Body().GravityScale(), 2);
    EXPECT_EQ(Animation(), "J2");  // no jump left
    // Drops the sounds made so far, so that only the landing's clip is left to compare.
    Sounds();
    ASSERT_TRUE(Land());
    EXPECT_EQ(Jump().CurrentJump(), 0);
    EXPECT_FALSE(fighter->OnJump());
    EXPECT_EQ(Animation(), "I");
    // Landing without a held direction puts the body back into the kinematic standing state.
    EXPECT_TRUE(Body().IsKinematic());
    EXPECT_EQ(Sounds(), Clips{"fx/landing"});
    EXPECT_TRUE(Jump().IsJumpAvaiable());
}

// Each case uses up both jumps so that the third press asks for flight, then looks at it twice:
// once at the press and once after `stillFlyingAfter`. With 0.001 energy the flight does start,
// though one step costs 2 * 0.02 = 0.04, so that case waits zero steps before its second look.
// With no energy it doesn't start at all.
TEST_F(FighterOnGround, FlightEndsByItselfWhenTheEnergyRunsOut) {
    struct Case {
        bool lobby;
        float energy;
        bool flies;
        float stillFlyingAfter;  // seconds
    };
    // 0.5 energy at 2 per second lasts about 0.25 s; in the lobby flight costs nothing.
    for (Case c : {Case{false, 0.5f, true, 0.2f}, Case{true, 0.5f, true, 1.0f},
                   Case{false, 0.001f, true, 0}, Case{false, 0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "lobby " << c.lobby << ", energy " << c.energy);
        // Set before the jumps, since it decides whether this case's flight costs energy.
        StaticComponents::instance->networkClient->OnLobby = c.lobby;
        Jump().OnJump();
        Steps(5);
        Jump().OnJump();
        // Set right before the press that starts the flight, so nothing earlier in the case can
        // change the amount.
        fighter->ChargeEnergy = c.energy;
        Jump().OnJump();
        EXPECT_EQ(fighter->Fly(), c.flies);
        // Rounded because the float division may fall just short of a whole number, and a plain
        // cast would then lose a step: 0.2 / 0.02 is meant to be 10.
        Steps(static_cast<int>(std::lround(c.stillFlyingAfter / kStep)));
        EXPECT_EQ(fighter->Fly(), c.flies);
        if (!c.lobby) {
            // Another 0.3 s brings the first case to 0.5 s, well past the 0.25 s its energy lasts.
            Steps(15);
            EXPECT_FALSE(fighter->Fly());
            EXPECT_EQ(Animation(), "J2");
        } else {
            EXPECT_FLOAT_EQ(fighter->ChargeEnergy, c.energy);
            // Free flight doesn't run out, so it has to be ended by hand or the landing below
            // would not come.
            Jump().OnStopJump();
        }
        // The landing resets the jump count, which the next case needs for its own two jumps.
        ASSERT_TRUE(Land());
    }
}

TEST_F(FighterOnGround, NoJumpUnderACeiling) {
    // The underside is at 1.6 - 0.5 = 1.1, low enough over the standing fighter to block the jump.
    Block("Ceiling", "Ground", {0, 1.6f}, {4, 1});
    Steps(2);
    // CanJump still says yes, so the refusal below comes from OnJump itself.
    ASSERT_TRUE(Jump().CanJump());
    Sounds();
    Jump().OnJump();
    // A refused jump must leave no trace: no jump counted, no jump state and no sound.
    EXPECT_EQ(Jump().CurrentJump(), 0);
    EXPECT_FALSE(fighter->OnJump());
    EXPECT_EQ(Sounds(), Clips{});
    Steps(10);
    EXPECT_TRUE(fighter->Grounded);
}

// Lifted off the ground (not falling) while charging: the charge ends.
TEST_F(FighterOnGround, LeavingTheGroundUpwardsEndsACharge) {
    ASSERT_TRUE(fighter->Grounded);
    fighter->ControllerCharging()->Charge();
    ASSERT_TRUE(fighter->Charging);
    fighter->ControllerRigidbody()->SetVelocity(0, 6);
    // The charging fighter stands kinematic; the body has to be dynamic for the upward speed to
    // lift it under normal physics.
    fighter->ControllerRigidbody()->SetKinematic(false);
    // Stops at the first step off the ground, so the checks see the moment of leaving. The limit
    // keeps a fighter that never rises from looping on.
    for (int i = 0; i < 20 && fighter->Grounded; ++i) Steps(1);
    ASSERT_FALSE(fighter->Grounded);
    EXPECT_FALSE(fighter->Charging);
    EXPECT_EQ(Animation(), "J2");
}

TEST_F(FighterOnGround, WalkingOffALedgeFallsInTheSecondJumpAnimationButAStepDownDoesNot) {
    struct Case {
        float drop;
        std::string animation;
    };
    for (Case c : {Case{1.5f, "J2"}, Case{0.16f, "R"}}) {
        SCOPED_TRACE(c.drop);
        // The lower block covers x = -30 to -10 and so meets the ground's left end; its top lies
        // at -drop.
        GameObject* lower = Block("Lower", "Ground", {-20, -0.5f - c.drop}, {20, 1});
        // Half a unit from the edge: at 3.2 per second, or 0.064 a step, the walk gets there in
        // about 8 of the 50 steps allowed.
        fighter->transform->SetPosition(platform::Vector3{-9.5f, 0.05f, 0});
        Steps(10);
        ASSERT_TRUE(fighter->Grounded);
        Movement().DoMovement(-1, false);
        for (int i = 0; i < 50 && fighter->Grounded; ++i) Steps(1);
        // Even the drop of 0.16 takes the fighter off the ground for a moment, so what keeps "R"
        // is the small depth, not an unbroken contact.
        ASSERT_FALSE(fighter->Grounded);
        EXPECT_EQ(Animation(), c.animation);
        Movement().StopMovement();
        ASSERT_TRUE(Land());
        // The next case puts its block in the same place, so this one has to go first.
        GameObject::Destroy(lower);
        Steps(1);
    }
}

// Each case sets its flags in the air and lands once. `kinematic` tells whether the landing
// brought the body to rest, and `direction` what the movement holds afterwards. The cases share
// one fighter, so the end of the loop has to undo everything a case set.
TEST_F(FighterOnGround, LandingTakesTheFirstBranchThatHolds) {
    struct Case {
        const char* what;
        std::function<void(PlayerInstance&, ControllerJump&)> set;
        bool kinematic;
        std::string animation;  // "" keeps the one before the landing
        int direction = 0;
    };
    const Case cases[] = {
        {"knock-back", [](PlayerInstance& p, ControllerJump&) { p.onDamageEffect = true; }, true,
         ""},
        {"dash", [](PlayerInstance& p, ControllerJump&) { p.onDash = true; }, false, ""},
        {"teleport", [](PlayerInstance& p, ControllerJump&) { p.onTeleport = true; }, false, ""},
        {"dead", [](PlayerInstance& p, ControllerJump&) { p.Dead = true; }, false, ""},
        {"casting", [](PlayerInstance& p, ControllerJump&) { p.OnTechnique = true; }, false, ""},
        {"hurt", [](PlayerInstance& p, ControllerJump&) { p.onDamage = true; }, true, ""},
        {"transforming", [](PlayerInstance& p, ControllerJump&) { p.OnTransformation = true; },
         true, ""},
        {"guarding", [](PlayerInstance& p, ControllerJump&) { p.OnBlock = true; }, true, "B2"},
        // Landing with the charge input held starts charging at once.
        {"charge held",
         [](PlayerInstance& p, ControllerJump&) {
             // A direction is held as well, yet "E" and direction 0 are expected: the charge goes
             // before the walk.
             p.ChargeButtonPressed = true;
             p.RightButtonPressed = true;
         },
         true, "E"},
        {"no direction", [](PlayerInstance&, ControllerJump&) {}, true, "I"},
        {"direction held", [](PlayerInstance& p, ControllerJump&) { p.LeftButtonPressed = true; },
         false, "R"},
        {"direction held after a wall hop",
         [](PlayerInstance& p, ControllerJump& j) {
             // Only after a wall hop does the landing itself take up the held direction; the case
             // above plays "R" but leaves the direction at 0.
             p.RightButtonPressed = true;
             j.jumpAfterStackedWall = true;
         },
         false, "R", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInstance& p = *fighter;
        fighter->transform->SetPosition(platform::Vector3{0, 1.5f, 0});
        // The previous case may have left the body kinematic, and it would then stay at 1.5
        // without falling.
        fighter->ControllerRigidbody()->SetKinematic(false);
        // Two steps let the probe notice that the fighter is in the air; without them the landing
        // would not be a change of state.
        Steps(2);
        ASSERT_FALSE(p.Grounded);
        // A marker no controller uses: if it is still there after the landing, the branch taken
        // left the animation alone.
        p.Animation()->UpdateAnimation("before");
        c.set(p, Jump());
        ASSERT_TRUE(Land());
        EXPECT_EQ(Jump().CurrentJump(), 0);
        EXPECT_EQ(Body().IsKinematic(), c.kinematic);
        EXPECT_EQ(Animation(), c.animation.empty() ? std::string("before") : c.animation);
        EXPECT_EQ(Movement().Direction(), c.direction);
        EXPECT_FALSE(Jump().JumpAfterStackedWall());
        // Only the case with the charge input held may end up charging.
        EXPECT_EQ(p.Charging, p.ChargeButtonPressed);
        if (p.Charging) p.ControllerCharging()->ExternalStopCharge();
        // A knock-back's landing leaves the hurt reaction to end on the floor a moment later:
        // it ends here, not in the next case's landing.
        p.ControllerDamage()->Dispose();
        p.onDamageEffect = p.onDash = p.onTeleport = p.Dead = p.OnTechnique = p.onDamage = false;
        p.OnTransformation = p.OnBlock = p.ChargeButtonPressed = false;
        p.RightButtonPressed = p.LeftButtonPressed = false;
        Jump().jumpAfterStackedWall = false;
        // Ends the walk that the wall hop case starts, so that no direction or registration is
        // carried on.
        Movement().ForceStopMovement();
    }
}

TEST_F(FighterOnGround, LandingWhileFlyingEndsTheFlight) {
    fighter->ChargeEnergy = 10;
    Jump().OnJump();
    Steps(5);
    Jump().OnJump();
    // The third press in a row has no jump left to use and so starts the flight.
    Jump().OnJump();
    ASSERT_TRUE(fighter->Fly());
    Steps(5);
    // Brought down onto the ground while flying.
    fighter->transform->SetPosition(platform::Vector3{0, 0.02f, 0});
    // The jump input is never released here, so it is the landing that has to end the flight and
    // restore gravity.
    ASSERT_TRUE(Land());
    EXPECT_FALSE(fighter->Fly());
    EXPECT_FLOAT_EQ(Body().GravityScale(), 2);
    EXPECT_EQ(Animation(), "I");
    EXPECT_TRUE(Body().IsKinematic());
    // An empty per-frame list shows that no update of the flight outlives it.
    EXPECT_TRUE(fighter->ControllerUpdate()->updateData.empty());
}

// A falling fighter beside the wall, facing it.
class FighterAtTheWall : public FighterOnGround {
protected:
    FighterAtTheWall() {
        // 0.3 from the wall's face and 3 above the ground: close enough to count as touching, high
        // enough to slide for a while.
        fighter->transform->SetPosition(platform::Vector3{2.7f, 3, 0});
        fighter->ControllerRigidbody()->SetKinematic(false);
        Steps(12);  // falling by now
    }
};

TEST_F(FighterAtTheWall, SlidesDownAndHopsOff) {
    ASSERT_TRUE(fighter->Attributes()->CanClimb());
    EXPECT_TRUE(fighter->IsWallSliding());
    EXPECT_TRUE(Jump().wallSlidingStarted);
    EXPECT_EQ(Animation(), "CL");
    // The drawn figure is mirrored during the slide while the facing direction is kept apart; the
    // hop sets the scale back to 1.
    EXPECT_EQ(fighter->ControllerTransform()->RendererObject()->LocalScale().x, -1);
    // The slide holds the fall at a steady 1 per second, however fast the fighter was falling
    // before.
    EXPECT_FLOAT_EQ(Velocity().y, -1);
    EXPECT_FLOAT_EQ(Velocity().x, 0);

    Jump().OnJump();  // the wall hop
    EXPECT_FALSE(fighter->IsWallSliding());
    EXPECT_TRUE(Jump().JumpAfterStackedWall());
    EXPECT_EQ(fighter->ControllerTransform()->Direction(), -1);
    const ControllerJump& j = Jump();
    // The hop is an impulse, so the speed is force times direction divided by the mass. The x part
    // is negative because the wall is on the right and the hop leads away from it.
    EXPECT_FLOAT_EQ(Velocity().x, -j.wallHopForce.x * j.wallHopDirection.x / Body().Mass());
    EXPECT_FLOAT_EQ(Velocity().y, j.wallHopForce.y * j.wallHopDirection.y / Body().Mass());
    EXPECT_EQ(Jump().CurrentJump(), 1);  // exactly one jump left
    EXPECT_EQ(Animation(), "J1");
    EXPECT_EQ(fighter->ControllerTransform()->RendererObject()->LocalScale().x, 1);

    // Letting go of the direction keeps the hop going.
    Movement().ExternalStop();
    // The input direction is gone, yet the checks below still find the fighter moving left: the
    // sideways speed belongs to the hop, not to the walk.
    EXPECT_EQ(Movement().Direction(), 0);
    Steps(3);
    EXPECT_LT(Velocity().x, 0);
    float x = Position().x;
    ASSERT_TRUE(Land());
    // Farther left than when the input was let go, so the hop carried on down to the ground.
    EXPECT_LT(Position().x, x);
    EXPECT_FALSE(Jump().JumpAfterStackedWall());
}

TEST_F(FighterAtTheWall, LeavingTheWallLeavesExactlyOneJump) {
    ASSERT_TRUE(fighter->IsWallSliding());
    // Moved 3 units away from the wall at the same height, so the wall contact ends without a hop
    // or a landing.
    fighter->transform->SetPosition(platform::Vector3{0, 3, 0});
    Steps(2);
    EXPECT_FALSE(fighter->IsWallSliding());
    EXPECT_FALSE(Jump().wallSlidingStarted);
    // No jump was made, but leaving the wall counts as the first one, so a single press below uses
    // up the rest.
    EXPECT_EQ(Jump().CurrentJump(), 1);
    EXPECT_EQ(Animation(), "J1");
    Jump().OnJump();
    EXPECT_EQ(Jump().CurrentJump(), 2);
    EXPECT_FALSE(Jump().IsJumpAvaiable());
}

TEST_F(FighterAtTheWall, SlidingToTheFloorStopsTheSlide) {
    ASSERT_TRUE(Jump().wallSlidingStarted);
    ASSERT_TRUE(Land());
    EXPECT_FALSE(Jump().wallSlidingStarted);
    // A slide that went on at 1 per second would move the fighter by 0.5 in these 25 steps; the
    // tolerance is 0.01.
    float y = Position().y;
    Steps(25);
    EXPECT_NEAR(Position().y, y, 0.01f);
}

// A fighter that reaches the wall with the jump input held. Whether it hangs there or slides
// depends on the stamina passed in.
class FighterHanging : public FighterOnGround {
protected:
    void FallAtTheWall(float stamina) {
        // Stamina and input have to be set before the steps below, because the choice between
        // hanging and sliding is made when the wall is met.
        fighter->ControllerStamina()->currentStamina = stamina;
        fighter->jumpButtonPressed = true;
        fighter->transform->SetPosition(platform::Vector3{2.7f, 3, 0});
        fighter->ControllerRigidbody()->SetKinematic(false);
        Steps(12);
    }
};

TEST_F(FighterHanging, HangsUntilStaminaRunsOutThenSlides) {
    FallAtTheWall(1);
    ASSERT_TRUE(fighter->IsWallSliding());
    EXPECT_TRUE(Jump().stackOnWall);
    EXPECT_FALSE(Jump().wallSlidingStarted);
    // Hanging makes the body kinematic, which is why the height after 50 steps can be compared
    // exactly.
    EXPECT_TRUE(Body().IsKinematic());
    // While the fighter hangs a handler waits here for the jump input to change; it is gone again
    // once the hang ends.
    EXPECT_TRUE(fighter->OnJumpEvent);
    EXPECT_TRUE(fighter->ControllerStamina()->Initialized());
    float y = Position().y;
    float stamina = fighter->ControllerStamina()->currentStamina;
    Steps(50);  // 0.5 per second: half the gauge in a second
    EXPECT_FLOAT_EQ(Position().y, y);
    EXPECT_NEAR(stamina - fighter->ControllerStamina()->currentStamina, 0.5f, 1e-3);
    // About half the gauge is left, which is another second or 50 steps; the limit of 100 leaves
    // room and still ends the loop.
    for (int i = 0; i < 100 && Jump().stackOnWall; ++i) Steps(1);  // runs out
    EXPECT_FALSE(Jump().stackOnWall);
    EXPECT_TRUE(Jump().wallSlidingStarted);
    EXPECT_FALSE(Jump().staminaInitialized);
    EXPECT_FALSE(Body().IsKinematic());
    EXPECT_FALSE(fighter->OnJumpEvent);
    // The body has only just become dynamic, so it needs a few steps to show the slide's speed.
    Steps(2);
    EXPECT_LT(Position().y, y);
    EXPECT_FLOAT_EQ(Velocity().y, -1);
    // The gauge restores by itself half a second after the run-out.
    Steps(30);
    // 32 steps since the run-out are 0.64 s, past the half second of waiting, so some stamina must
    // be back.
    EXPECT_GT(fighter->ControllerStamina()->currentStamina, 0);
}

TEST_F(FighterHanging, ReleasingTheJumpInputSlidesAndRestores) {
    FallAtTheWall(1);
    ASSERT_TRUE(Jump().stackOnWall);
    Steps(20);
    // Stands in for the input layer: the flag changes first, then the event tells the fighter
    // about it.
    fighter->jumpButtonPressed = false;
    fighter->OnJumpEvent();
    EXPECT_TRUE(Jump().wallSlidingStarted);
    EXPECT_FALSE(Jump().stackOnWall);
    // The handler is removed in the course of its own call, so a second release finds nothing to
    // run.
    EXPECT_FALSE(fighter->OnJumpEvent);
    // Letting go early switches the gauge from draining to restoring at once, without the wait
    // that follows a run-out.
    EXPECT_FLOAT_EQ(fighter->ControllerStamina()->targetFrequency,
                    fighter->ControllerStamina()->restaureFrequency);
}

TEST_F(FighterHanging, TooLittleStaminaSlidesAtOnce) {
    // Not empty, but below what a hang needs: the fighter slides with the input held and the gauge
    // is never started.
    FallAtTheWall(0.05f);
    EXPECT_TRUE(fighter->IsWallSliding());
    EXPECT_FALSE(Jump().stackOnWall);
    EXPECT_TRUE(Jump().wallSlidingStarted);
    EXPECT_FALSE(fighter->ControllerStamina()->Initialized());
}

TEST_F(FighterOnGround, QueriesOfTheRaycastHandler) {
    // A hit exactly at the distance counts as none; the default layers are used for mask 0.
    auto nearer = RaycastHandler::VerticalRaycast({-5, 2}, {0, -1}, 2.5f, 0);
    // From y = 2 the ground is exactly 2 away, so a reach of 2.5 finds it.
    ASSERT_TRUE(nearer.has_value());
    EXPECT_EQ(nearer->Tag(), "Ground");
    EXPECT_NEAR(nearer->Point().y, 0, 1e-4);
    // With the same ray and a reach of exactly 2 this query says yes, while VerticalRaycast on the
    // next line says no.
    EXPECT_TRUE(RaycastHandler::DirectionalRayCast({-5, 2}, {0, -1}, 2, 0));
    EXPECT_FALSE(RaycastHandler::VerticalRaycast({-5, 2}, {0, -1}, 2, 0).has_value());
    EXPECT_FALSE(RaycastHandler::VerticalRaycast({-5, 2}, {0, -1}, 1.5f, 0).has_value());

    EXPECT_NEAR(RaycastHandler::GetFloorPosition({-1, 4}, 0).y, 0, 1e-4);
    // The ground ends at x = 10. The fallback is the origin, so a caller can't tell it from a
    // floor found there.
    EXPECT_EQ(RaycastHandler::GetFloorPosition({40, 4}, 0), (Vector2{0, 0}));  // no floor
    // The first point lies inside the ground; the second is 0.5 above it with a reach of only 0.1.
    EXPECT_TRUE(RaycastHandler::RaycastAtPosition2D({0, -0.2f}, 0.1f));
    EXPECT_FALSE(RaycastHandler::RaycastAtPosition2D({0, 0.5f}, 0.1f, Vector2{-5, 0}));
    // The box's centre is already inside the wall, whose face is at x = 3.
    EXPECT_TRUE(RaycastHandler::OverlapBox({3.2f, 1}, {1, 1}, 0));
    // Cast to the right at y = 3, above the ground, so the first thing in the way is the wall.
    EXPECT_NEAR(RaycastHandler::GetHitPosition({-5, 3}, 1).x, 3, 1e-4);
    EXPECT_NEAR(RaycastHandler::CircleCast({2, 3}, 0.2f, 0).x, 3, 0.05f);
}

TEST_F(FighterOnGround, StoppingInTheAirShowsWhetherAJumpIsLeft) {
    Jump().OnJump();
    Steps(5);
    // The fighter is in the air with one of its two jumps used, which is what "J1" stands for in
    // this test.
    Movement().DoMovement(1, false);
    EXPECT_EQ(Animation(), "J1");  // the air walk of a fighter with a jump left
    Movement().StopMovement();
    EXPECT_EQ(Animation(), "J1");
    EXPECT_FALSE(Body().IsKinematic());  // in the air only the sideways speed stops
    EXPECT_FLOAT_EQ(Velocity().x, 0);

    // Uses the last jump; from here the same walk and stop have to show "J2".
    Jump().OnJump();
    Movement().DoMovement(1, false);
    EXPECT_EQ(Animation(), "J2");
    Movement().StopMovement();
    EXPECT_EQ(Animation(), "J2");
    EXPECT_GT(Velocity().y, 0);  // the vertical speed stays
}

// The Force calls let a technique steer the fighter: ForceDirection turns it without moving it,
// ForceMovement moves it without turning it, and neither touches the animation being played.
TEST_F(FighterOnGround, TechniquesMoveAndTurnTheFighterWithoutItsOwnAnimation) {
    int changes = 0;
    Movement().OnChangeValue = [&] { ++changes; };
    Movement().ForceDirection(-1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fighter->ControllerTransform()->Direction(), -1);
    // Turning alone must not put the movement on the physics-step list.
    EXPECT_EQ(PhysicsRegistrations(), 0u);

    fighter->Animation()->UpdateAnimation("cast");
    // Called twice to show that forced movement, like walking, registers only once.
    Movement().ForceMovement(1, true);
    Movement().ForceMovement(1, true);
    EXPECT_EQ(PhysicsRegistrations(), 1u);
    float x = Position().x;
    Steps(10);
    // The body stays kinematic here and is still carried along by its velocity.
    EXPECT_TRUE(Body().IsKinematic());
    // The speed is set after each step, so it carries the fighter from the second step on.
    EXPECT_NEAR(Position().x - x, fighter->Attributes()->MovementSpeed() * 9 * kStep, 1e-3);
    // It moves right while still facing left, as ForceDirection(-1) had set it.
    EXPECT_EQ(fighter->ControllerTransform()->Direction(), -1);  // not turned
    EXPECT_EQ(Animation(), "cast");

    // After this the turn below still works but no longer reaches the counter, which stays at 1.
    Movement().ClearEvents();
    Movement().ForceDirection(1);
    EXPECT_EQ(changes, 1);
}

// The same ground with the game server up, so the calls of frequent visual state go out.
class ConnectedFighter : public FighterOnGround {
protected:
    ConnectedFighter() {
        server = AddGameServer();
        view = fighter->gameObject->GetComponent<platform::NetworkView>();
        // The server has to be up first, since its port is needed here. EXPECT is used because the
        // ASSERT macros return from the function, which a constructor doesn't allow.
        EXPECT_TRUE(ConnectHub(server->Port(), kStep));
        EXPECT_TRUE(view->SetStaticViewId(41));
    }
    // Returns the arguments in the order in which the server lists the calls, so a test can check
    // the sequence as well as the values.
    std::vector<platform::NetArgs> CallsNamed(const char* method) {
        std::vector<platform::NetArgs> out;
        for (const auto& call : server->CallsNamed(method)) out.push_back(call.args);
        return out;
    }

    testing_support::LoopbackGameServer* server = nullptr;
    platform::NetworkView* view = nullptr;
};

TEST_F(ConnectedFighter, WalkingTheWallSlideAndTheHopTellTheOtherClients) {
    ASSERT_TRUE(StaticComponents::instance->networkClient->IsConnected());
    // The walk to the right accounts for the first "Flip", with 1; stopping adds none.
    Movement().DoMovement(1, false);
    Movement().StopMovement();
    fighter->transform->SetPosition(platform::Vector3{2.7f, 3, 0});
    fighter->ControllerRigidbody()->SetKinematic(false);
    Steps(12);
    ASSERT_TRUE(fighter->IsWallSliding());
    Jump().OnJump();
    // The calls travel through the server, so the test has to keep ticking until they arrive. The
    // second "FlipRenderer" comes from the hop, the last action, which makes it a good sign to
    // wait for.
    ASSERT_TRUE(
        engine().RunUntil([&] { return server->CountCalls("FlipRenderer") >= 2; }, 5.0, kStep));
    // 1 from the walk, -1 from the hop away from the wall.
    EXPECT_EQ(CallsNamed("Flip"), (std::vector<platform::NetArgs>{{1}, {-1}}));
    // -1 when the slide mirrors the figure, 1 when the hop sets it back.
    EXPECT_EQ(CallsNamed("FlipRenderer"), (std::vector<platform::NetArgs>{{-1}, {1}}));
}
