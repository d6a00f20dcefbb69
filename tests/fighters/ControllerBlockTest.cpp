#include <gtest/gtest.h>

#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/PlayerInstance.h"
#include "platform/engine/Engine.h"
#include "tests/support/GameTest.h"
#include "tests/support/ShippedFighter.h"

using platform::GameObject;
using testing_support::GameTest;

namespace {

class ControllerBlockTest : public GameTest {
protected:
    ControllerBlockTest() {
        fighter = testing_support::MakeOwnFighter("fighter");
        fighter->ControllerRigidbody()->ForceKinemactic();
        animation = fighter->_animation;
        animation->idleAnimation = "I";
        block = fighter->_controllerBlock;
        fighter->Grounded = true;
    }

    PlayerInstance* fighter = nullptr;
    ControllerAnimation* animation = nullptr;
    ControllerBlock* block = nullptr;
};

TEST_F(ControllerBlockTest, AGuardStartsOnlyOnTheGround) {
    fighter->Grounded = false;
    EXPECT_FALSE(block->OnBlock());
    EXPECT_FALSE(fighter->OnBlock);
    EXPECT_EQ(animation->LastAnimation(), "");
    fighter->Grounded = true;
    EXPECT_TRUE(block->OnBlock());
    EXPECT_TRUE(fighter->OnBlock);
    EXPECT_EQ(animation->LastAnimation(), "B2");
    // A teleport or a transformation ends it without a word.
    block->StopImmediatly();
    EXPECT_FALSE(fighter->OnBlock);
    EXPECT_EQ(animation->LastAnimation(), "B2");
}

TEST_F(ControllerBlockTest, TheCountSpansGuardsUntilItReachesTheMaximum) {
    EXPECT_EQ(block->defenseMax, 6);
    ASSERT_TRUE(block->OnBlock());
    for (int i = 0; i < 4; ++i) block->OnBlockMelee();
    block->OnStopBlock();
    EXPECT_FALSE(fighter->OnBlock);
    EXPECT_EQ(block->defenseCount, 4);  // ending the guard keeps the count
    ASSERT_TRUE(block->OnBlock());
    block->OnBlockMelee();
    EXPECT_TRUE(block->CanDefense());
    block->OnBlockMelee();
    EXPECT_EQ(block->defenseCount, 6);
    // The next melee hit breaks the guard, guarding or not.
    EXPECT_FALSE(block->CanDefense());
    block->OnStopBlock();
    EXPECT_FALSE(block->CanDefense());
    block->ResetMeleeCount();
    EXPECT_TRUE(block->CanDefense());
    EXPECT_EQ(block->defenseCount, 0);
}

TEST_F(ControllerBlockTest, ReleasingTheGuardWithNoInputHeldPlaysWhereTheFighterIs) {
    struct Case {
        bool grounded;
        const char* animation;
        bool withoutJumpPart = false;
    };
    // In the air before any jump: the first jump's air animation, as the jump part numbers it;
    // without a jump part, the air animation of every jump used.
    for (const Case& c : {Case{true, "I"}, Case{false, "J1"}, Case{false, "J2", true}}) {
        SCOPED_TRACE(c.animation);
        if (c.withoutJumpPart) fighter->_controllerJump = nullptr;
        fighter->Grounded = true;
        ASSERT_TRUE(block->OnBlock());
        fighter->Grounded = c.grounded;
        block->OnStopBlock();
        EXPECT_EQ(animation->LastAnimation(), c.animation);
    }
    block->SetGroundedAnimation();  // landing while guarding
    EXPECT_EQ(animation->LastAnimation(), "B2");
}

}  // namespace
