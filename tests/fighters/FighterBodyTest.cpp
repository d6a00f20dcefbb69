/*
 * Places, turns and pushes a fighter built from its shipped template, and checks the result on its
 * transforms and its physics body. The fixture switches gravity off and keeps pointers to the
 * parts under test, which all act on that one fighter. A test sets a facing, wall or velocity,
 * calls one of the parts and, where the physics has to act first, steps the engine once. State
 * carries over between the calls of a test, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/CharacterOutfit.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "records/DamageProperty.h"
#include "records/PhysicsLayer.h"
#include "tests/support/GameTest.h"
#include "tests/support/ShippedFighter.h"

using platform::BoxCollider2D;
using platform::GameObject;
using platform::PhysicsWorld2D;
using platform::Rigidbody2D;
using platform::Vector2;
using platform::Vector3;
using testing_support::GameTest;

namespace {

// The expected velocities are worked out from this step length, for instance force x 0.02 / mass,
// so changing it means changing those numbers too.
constexpr double kStep = 0.02;

// Counting the calls shows both that a turn reaches the outfit and that a refused or repeated turn
// does not.
struct CountingOutfit : CharacterOutfit {
    int reversed = 0;
    void Reverse() override { ++reversed; }
};

// The local fighter from its shipped template, without gravity; its outfit counts its turns.
class FighterBodyTest : public GameTest {
protected:
    // The fighter has to exist before the rest, since the body, the facing and the outfit's owner
    // are all taken from it. With gravity at zero a velocity read after a step holds only what the
    // test put in; a test that wants gravity sets its own.
    FighterBodyTest() {
        PhysicsWorld2D::Require().SetGravity({0, 0});
        fighter = testing_support::MakeOwnFighter("fighter");
        root = fighter->gameObject;
        body = fighter->ControllerRigidbody()->RB();
        outfit = root->AddComponent<CountingOutfit>();
        fighter->_characterOutfit = outfit;
        facing = fighter->_controllerTransform;
        facing->layerMask = LayerBit(Layer::Default);
        physicsPart = fighter->_controllerRigidbody;
        fighter->wallRaycast.raycastRadius = 0.5f;
        fighter->wallRaycast.raycastLayer = LayerBit(Layer::Default);
    }

    void Step() { engine().Tick(kStep); }

    // The position is the centre of the box, so its faces lie half a size away: a wall at x 0.8
    // that is 0.2 wide begins at x 0.7.
    static BoxCollider2D* Wall(Vector2 at, Vector2 size) {
        GameObject* wall = GameObject::Create("wall");
        wall->transform.SetPosition(at);
        auto* box = wall->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    GameObject* root = nullptr;
    PlayerInstance* fighter = nullptr;
    Rigidbody2D* body = nullptr;
    CountingOutfit* outfit = nullptr;
    ControllerTransform* facing = nullptr;
    ControllerRigidbody* physicsPart = nullptr;
};

TEST_F(FighterBodyTest, FlipTurnsTheFighterOnceAndRebuildsTheOutfit) {
    EXPECT_EQ(facing->Direction(), 1);
    facing->Flip(1);
    EXPECT_EQ(outfit->reversed, 0);  // same direction: nothing
    facing->Flip(-1);
    EXPECT_EQ(facing->Direction(), -1);
    EXPECT_EQ(outfit->reversed, 1);
    // The facing is kept as the sign of the x scale, and y must stay as it was or the fighter
    // would be turned upside down.
    EXPECT_FLOAT_EQ(facing->AnimationObject()->LocalScale().x, -1);
    EXPECT_FLOAT_EQ(facing->AnimationObject()->LocalScale().y, 1);
    // A peer's odd values: only the sign counts, 0 is refused.
    facing->Flip(0);
    // The fighter already faces left, so -7 counts as the same direction and the outfit is not
    // reversed a second time.
    facing->Flip(-7);
    EXPECT_EQ(facing->Direction(), -1);
    EXPECT_EQ(outfit->reversed, 1);
    facing->Flip(3);
    EXPECT_EQ(facing->Direction(), 1);
    EXPECT_FLOAT_EQ(facing->AnimationObject()->LocalScale().x, 1);
}

TEST_F(FighterBodyTest, FlipRendererTurnsOnlyTheRendererRoot) {
    // The odd height of 1.5 shows that the renderer root takes its y scale from the animation
    // object while only its x scale gets the sign.
    facing->AnimationObject()->SetLocalScale({1, 1.5f, 1});
    facing->FlipRendererObject(-1);
    EXPECT_EQ(facing->Direction(), 1);
    EXPECT_FLOAT_EQ(facing->RendererObject()->LocalScale().x, -1);
    EXPECT_FLOAT_EQ(facing->RendererObject()->LocalScale().y, 1.5f);
    EXPECT_FLOAT_EQ(facing->AnimationObject()->LocalScale().x, 1);
    EXPECT_EQ(outfit->reversed, 0);
}

TEST_F(FighterBodyTest, PositionsFollowTheFacing) {
    root->transform.SetPosition({2, 1, 0});
    EXPECT_FLOAT_EQ(facing->Pos().x, 2);
    EXPECT_EQ(facing->InstanceId(), facing->AnimationObject()->GetInstanceID());
    facing->Flip(-1);
    // The offset's x is mirrored by the facing and its y is not: facing left from (2, 1), the
    // offset (0.5, 0.25) gives x 2 - 0.5 = 1.5 and y 1 + 0.25 = 1.25.
    Vector3 p = facing->GetCorrectPosition({0.5f, 0.25f});
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 1.25f);
}

TEST_F(FighterBodyTest, InstantlyMoveStopsAtABlockedSpotAndIgnoresTheFightersOwnBox) {
    physicsPart->ForceKinemactic();  // standing still
    Step();
    // The probe spot, 0.7 over the feet at (0, 0.7), is inside the fighter's own body.
    facing->InstantlyMove({1, 0, 0});
    EXPECT_FLOAT_EQ(root->transform.Position().x, 1);
    // The wall is centred on (1, 0.7), the probe spot above the place the fighter has just moved
    // to.
    Wall({1, 0.7f}, {0.5f, 0.5f});
    Step();
    facing->InstantlyMove({1, 0, 0});
    EXPECT_FLOAT_EQ(root->transform.Position().x, 1);  // blocked: stays
    EXPECT_TRUE(facing->RaycastAtPosition2D({1, 0.7f}, 0.1f, LayerBit(Layer::Default)));
    // The same point and radius find nothing under another layer, so the mask alone decides here.
    EXPECT_FALSE(facing->RaycastAtPosition2D({1, 0.7f}, 0.1f, LayerBit(Layer::T1)));
}

TEST_F(FighterBodyTest, IsTouchingWallLooksAlongTheFacingOnly) {
    Wall({0.8f, 0}, {0.2f, 2});  // near face at x 0.7
    Step();
    EXPECT_FALSE(fighter->IsTouchingWall());  // 0.5 long from x 0: short of it
    // The radius serves as the length of the probe: 0.8 from x 0 passes the near face at 0.7,
    // where 0.5 ended before it.
    fighter->wallRaycast.raycastRadius = 0.8f;
    EXPECT_TRUE(fighter->IsTouchingWall());
    facing->Flip(-1);
    EXPECT_FALSE(fighter->IsTouchingWall());  // own box is not a wall
    fighter->wallRaycast.raycastLayer = LayerBit(Layer::T1);
    facing->Flip(1);
    EXPECT_FALSE(fighter->IsTouchingWall());
    // Without a probe object the answer is false, and the call must not dereference the null.
    fighter->wallRaycast.raycastObject = nullptr;
    EXPECT_FALSE(fighter->IsTouchingWall());
}

TEST_F(FighterBodyTest, VelocityPerAxisAndIncreaseReplacesTheComponent) {
    physicsPart->SetVelocity(2, -3);
    // The new value takes the place of the old one: -3 becomes 5, not 2, and x is left alone.
    physicsPart->IncreaseVelocity(Axis::Y, 5);
    EXPECT_FLOAT_EQ(body->Velocity().x, 2);
    EXPECT_FLOAT_EQ(body->Velocity().y, 5);
    physicsPart->IncreaseVelocity(Axis::X, -1);
    physicsPart->IncreaseVelocity(static_cast<Axis>(2), 9);  // no such axis: nothing
    EXPECT_FLOAT_EQ(body->Velocity().x, -1);
    EXPECT_FLOAT_EQ(body->Velocity().y, 5);
    physicsPart->ResetVelocityX();
    EXPECT_FLOAT_EQ(body->Velocity().x, 0);
    physicsPart->SetHorizontalVelocity(4);
    physicsPart->ResetVelocityY();
    EXPECT_EQ(body->Velocity(), (Vector2{4, 0}));
    // Going kinematic also clears the velocity, which was (4, 0) until here.
    physicsPart->ForceKinemactic();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), (Vector2{}));
}

// The velocity is the final one in world axes, with the facing already worked in.
struct KnockBackCase {
    const char* name;
    int facing;
    DamageSettings settings;
    Vector2 velocity;  // after one step
};

TEST_F(FighterBodyTest, KnockBackPushesAgainstTheFacingAfterOneStep) {
    DamageSettings impulse;
    impulse.active = true;
    impulse.offset = {1, 1};
    impulse.forceMode = ForceMode::Impulse;
    impulse.force = 5;
    // Copied from the impulse, so it stays active; only the offset, the mode and the strength
    // differ.
    DamageSettings force = impulse;
    force.offset = {1, 0.5f};
    force.forceMode = ForceMode::Force;
    force.force = 100;
    const std::vector<KnockBackCase> cases = {
        {"impulse facing right", 1, impulse, {-5, 5}},
        {"impulse facing left", -1, impulse, {5, 5}},
        {"force over one step, mass 2", 1, force, {-100 * 0.02f / 2, 50 * 0.02f / 2}},
    };
    for (const KnockBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mass is chosen by the expected velocity: the force case expects x = -100 x 0.02 / 2
        // = -1 and gets mass 2, the others get 1. A new case that expects -1 would get mass 2 as
        // well.
        body->SetMass(c.velocity.x == -1 ? 2 : 1);
        facing->Flip(c.facing);
        // The body starts each case kinematic, so the check after AddForce proves that the
        // knock-back makes it dynamic again; a kinematic body would not answer to forces.
        physicsPart->ForceKinemactic();
        physicsPart->SetVelocity(3, 3);  // ignored: knock-back stops the body first
        physicsPart->AddForce(c.settings);
        EXPECT_FALSE(body->IsKinematic());
        Step();
        EXPECT_NEAR(body->Velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, c.velocity.y, 1e-4f);
    }
}

TEST_F(FighterBodyTest, WallHopImpulseAndLungeAsVelocities) {
    PhysicsWorld2D::Require().SetGravity({0, -10});
    physicsPart->ConfigureOnFly(false);  // gravity scale 2
    // Wall hop: (force.x × direction.x × new facing, force.y × direction.y), an impulse.
    Vector2 wallHopForce{6, 8}, wallHopDirection{1, 1};
    int newFacing = -1;
    // The fall speed must not survive the hop. One step of gravity takes 2 x 10 x 0.02 = 0.4, so y
    // ends at 8 - 0.4 = 7.6; with the -4 kept it would be 3.6.
    physicsPart->SetVelocity(0, -4);
    physicsPart->AddForce({wallHopForce.x * wallHopDirection.x * static_cast<float>(newFacing),
                           wallHopForce.y * wallHopDirection.y},
                          ForceMode::Impulse);
    Step();
    EXPECT_NEAR(body->Velocity().x, -6, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 8 - 2 * 10 * 0.02f, 1e-4f);

    physicsPart->ConfigureOnFly(true);
    EXPECT_FLOAT_EQ(body->GravityScale(), 0);
    EXPECT_FLOAT_EQ(body->Drag(), 10);
    physicsPart->ResetVelocity();
    physicsPart->SetKinematic(true);
    // The velocity is there at once, without a step, and equals the argument because the fighter
    // faces right.
    physicsPart->AddHorizontalForce(2);  // lunge: dynamic again, towards the facing
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(body->Velocity().x, 2, 1e-4f);
    physicsPart->ConfigureOnFly(false);
    EXPECT_FLOAT_EQ(body->GravityScale(), 2);
    EXPECT_FLOAT_EQ(body->Drag(), 0);
}

// Writes down the name of its object when disposed, so the test can read the order. The order
// pointer has to be set before Dispose runs.
struct Bubble : platform::Behaviour, IDisposeElement {
    std::vector<std::string>* order = nullptr;
    void Dispose() override { order->push_back(gameObject->Name()); }
};

TEST_F(FighterBodyTest, DisposeElementsFromLastToFirstSkippingThoseGone) {
    std::vector<std::string> order;
    for (const char* name : {"first", "second", "third"}) {
        auto* bubble = GameObject::Create(name)->AddComponent<Bubble>();
        bubble->order = &order;
        facing->disposeElements.push_back(bubble);
    }
    // No step follows the destruction, so the list still holds an entry for the second bubble and
    // DisposeElements itself has to notice that it is gone.
    GameObject::Destroy(facing->disposeElements[1]->gameObject);
    facing->DisposeElements();
    EXPECT_EQ(order, (std::vector<std::string>{"third", "first"}));
    // An emptied list keeps a second call from disposing the same elements again.
    EXPECT_TRUE(facing->disposeElements.empty());
}

}  // namespace
