/*
 * Drives the player's command layer against a local test fighter and checks which inputs act,
 * which are refused, and what trace they leave. Most tests set flags on the fighter, call a
 * command, then read the calls the fighter recorded, its flags or its walking direction. A table
 * pairs the commands with the states that refuse them; later tests cover dashes, techniques,
 * teleports, the button bridge and the keyboard. The arena's game style is shared by all fighters
 * within one test, so a case that changes it has to restore it before the next case runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTransform.h"
#include "fighters/GlobalInput.h"
#include "fighters/InputTechnique.h"
#include "fighters/PlayerCommand.h"
#include "match/GameplayComponents.h"
#include "match/GameplayHUD.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "techniques/ControllerTechnique.h"
#include "techniques/TechniqueInputCallback.h"
#include "tests/fighters/LocalFighter.h"
#include "tests/support/GameTest.h"

using platform::GameObject;
using testing_support::GameTest;
using testing_support::LocalFighter;

namespace {

using Setter = std::function<void(PlayerInstance&)>;

// Every state a command can be refused in, by the name the commands use.
const std::map<std::string, Setter>& States() {
    // Built once on first use and shared by the whole run. The keys are plain strings that the
    // command table repeats, so renaming one here means renaming it in the rows as well. The last
    // entry is inverted: it refuses by taking Grounded away, where the others switch a state on.
    static const std::map<std::string, Setter> states = {
        {"IgnoreDamage", [](PlayerInstance& p) { p.IgnoreDamage(true); }},
        {"BlockAdditionalInput", [](PlayerInstance& p) { p.BlockAdditionalInput = true; }},
        {"OnCombat", [](PlayerInstance& p) { p.OnCombat = true; }},
        {"OnTechnique", [](PlayerInstance& p) { p.OnTechnique = true; }},
        {"Dead", [](PlayerInstance& p) { p.Dead = true; }},
        {"OnDamage", [](PlayerInstance& p) { p.OnDamage(true); }},
        {"OnDamageEffect", [](PlayerInstance& p) { p.OnDamageEffect(true); }},
        {"OnBlock", [](PlayerInstance& p) { p.OnBlock = true; }},
        {"IsWallSliding", [](PlayerInstance& p) { p.IsWallSliding(true); }},
        {"OnTeleport", [](PlayerInstance& p) { p.OnTeleport(true); }},
        {"OnDash", [](PlayerInstance& p) { p.OnDash(true); }},
        {"OnTechniqueTime", [](PlayerInstance& p) { p.OnTechniqueTime(true); }},
        {"Charging", [](PlayerInstance& p) { p.Charging = true; }},
        {"OnTransformation", [](PlayerInstance& p) { p.OnTransformation = true; }},
        {"OnCustomEffect", [](PlayerInstance& p) { p.OnCustomEffect = true; }},
        {"OnJump", [](PlayerInstance& p) { p.OnJump(true); }},
        {"Fly", [](PlayerInstance& p) { p.Fly(true); }},
        {"not Grounded", [](PlayerInstance& p) { p.Grounded = false; }},
    };
    return states;
}

// Turns a recorded call such as "Dash 1" into a predicate. The lambda keeps its own copy of the
// text, because it is stored in a table and runs long after the argument is gone.
std::function<bool(LocalFighter&)> Saw(std::string call) {
    return [call](LocalFighter& f) { return f.Called(call); };
}

// Gives a predicate for a walk in one direction: 1 is right, -1 is left, and 0 is standing still.
std::function<bool(LocalFighter&)> Walks(int direction) {
    return [direction](LocalFighter& f) { return f.Walking() == direction; };
}

// The fighter was walking right; it stood still after the command.
std::function<bool(LocalFighter&)> Stopped() {
    return [](LocalFighter& f) { return f.Walking() == 0; };
}

// A plain function rather than a maker like Saw, so rows pass its name without calling it.
bool Guards(LocalFighter& f) {
    return f.fighter->OnBlock;
}

// A guard that was up ended, back to the idle animation on the ground.
bool GuardEnded(LocalFighter& f) {
    return !f.fighter->OnBlock && f.animation->LastAnimation() == "I";
}

// Raises the guard through the block part instead of setting the flag, so that ending it can run
// the normal path that GuardEnded recognises by the idle animation. Grounded comes first, as
// GuardEnded expects the ending on the ground.
void GuardUp(LocalFighter& f) {
    f.fighter->Grounded = true;
    f.fighter->ControllerBlock()->OnBlock();
}

bool Fights(LocalFighter& f) {
    return f.fighter->OnCombat;
}

// Compares with the technique id last asked for, so it also tells a request for the wrong
// technique from the right one.
std::function<bool(LocalFighter&)> Asked(int techniqueId) {
    return [techniqueId](LocalFighter& f) { return f.AskedTechnique() == techniqueId; };
}

// The test framework builds a new fixture for each test, so every test starts with its own arena
// and these style settings.
class PlayerCommandTest : public GameTest {
protected:
    // Dashes and teleports are allowed from the start. A refusal in a test then comes from the
    // fighter's state or from a style field the test itself switched off.
    PlayerCommandTest() {
        arena = GameObject::Create("arena")->AddComponent<GameplayComponents>();
        arena->GameStyle.allowDash = true;
        arena->GameStyle.allowTeleport = true;
        arena->GameStyle.legacyCombat = false;
    }

    // Points to a component that belongs to its game object. The fixture does not delete it, and
    // the pointer must not be used once that object is destroyed.
    GameplayComponents* arena = nullptr;
};

// What shows that a command acted: a recorded call, or a test of the fighter.
struct Acted {
    // Left implicit on purpose of the table: a row can write a bare string such as "Dash 1" and
    // get the recorded-call test for it.
    Acted(const char* call) : test(Saw(call)) {}
    // The constraint admits only callables that take a fighter and return something usable as a
    // bool. Lambdas, function names and std::function objects all fit, and an unsuitable argument
    // fails at the row instead of deep inside std::function.
    template <class F>
    requires std::is_invocable_r_v<bool, F, LocalFighter&> Acted(F f) : test(std::move(f)) {}
    bool operator()(LocalFighter& f) const { return test(f); }
    std::function<bool(LocalFighter&)> test;
};

// One command: what it needs to act, how it is given, the call that shows it acted, and every
// state that refuses it.
struct CommandCase {
    const char* name;
    // Must leave the fighter in a state where the command would act and where acted is still
    // false. Otherwise the refusal checks, which expect acted to stay false, would fail before the
    // command had any say.
    std::function<void(LocalFighter&)> prepare;
    std::function<void(PlayerCommand&)> run;
    Acted acted;
    // Names looked up in States(). An unknown name stops the test rather than passing unnoticed.
    std::vector<std::string> refusedBy;
    // Refusals that are not a flag of the fighter.
    std::vector<std::pair<std::string, std::function<void(LocalFighter&, GameplayComponents&)>>>
        alsoRefusedBy = {};
};

TEST_F(PlayerCommandTest, EachCommandIsRefusedByEachOfItsFlagsAndActsWithoutThem) {
    // Sets the button flag and also starts the walk. The dash row needs the held direction, while
    // the stop row needs a fighter that is really moving, since a refused stop is seen as a walk
    // that goes on.
    auto holdRight = [](LocalFighter& f) {
        f.fighter->RightButtonPressed = true;
        f.movement->DoMovement(1, false);
    };
    // Walks with no button flag, which is how the joystick moves the fighter and so what
    // StopMovementInstantly has to end.
    auto walking = [](LocalFighter& f) { f.movement->DoMovement(1, false); };
    auto grounded = [](LocalFighter& f) { f.fighter->Grounded = true; };
    auto nothing = [](LocalFighter&) {};
    // In each row come the name, the preparation, the command, the sign that it acted and the
    // refusing states. A state that is missing from a row is not claimed to be harmless; it is
    // just not tested there.
    const std::vector<CommandCase> cases = {
        {"OnAuxiliarButton",
         holdRight,
         [](PlayerCommand& c) { c.OnAuxiliarButton(); },
         "Dash 1",
         {"IgnoreDamage", "BlockAdditionalInput", "OnCombat", "OnTechnique", "Dead", "OnDamage",
          "OnBlock", "IsWallSliding", "OnTeleport", "OnDash", "OnTechniqueTime", "Charging",
          "OnTransformation", "OnCustomEffect"},
         {{"dash not allowed",
           [](LocalFighter&, GameplayComponents& a) { a.GameStyle.allowDash = false; }},
          {"no direction held",
           [](LocalFighter& f, GameplayComponents&) { f.fighter->RightButtonPressed = false; }}}},
        {"OnTransformation",
         grounded,
         [](PlayerCommand& c) { c.OnTransformation(); },
         Saw("InputTransformation"),
         {"IgnoreDamage", "not Grounded", "OnCombat", "OnTechnique", "Dead", "OnDamage",
          "IsWallSliding", "OnTeleport", "OnBlock", "OnTechniqueTime", "OnDash", "Charging",
          "OnTransformation", "OnCustomEffect"},
         {{"override transformation",
           [](LocalFighter& f, GameplayComponents&) { f.overrideTransformation = true; }},
          {"nothing offered",
           [](LocalFighter& f, GameplayComponents&) {
               // Default means that no transformation is on offer, so the otherwise ready fighter
               // has nothing to change into.
               f.nextTransformation = Alternative::Default;
           }}}},
        {"OnBlock",
         grounded,
         [](PlayerCommand& c) { c.OnBlock(); },
         Guards,
         {"OnCombat", "Charging", "OnTransformation", "OnTechnique", "Dead", "IsWallSliding",
          "OnTeleport", "OnDamageEffect", "OnTechniqueTime", "Fly", "OnDash", "OnCustomEffect"}},
        {"OnStopBlock",
         GuardUp,
         [](PlayerCommand& c) { c.OnStopBlock(); },
         GuardEnded,
         {"OnDamage", "OnCombat", "OnTechnique", "OnTeleport", "Charging", "OnTransformation",
          "IsWallSliding", "Dead", "OnTechniqueTime", "Fly", "OnDash", "OnCustomEffect"}},
        {"OnCharge",
         grounded,
         [](PlayerCommand& c) { c.OnCharge(); },
         "EnableAura 1",
         {"IgnoreDamage", "not Grounded", "OnJump", "OnCombat", "OnTechnique", "Dead", "OnTeleport",
          "IsWallSliding", "OnBlock", "Charging", "OnTransformation", "OnDamage", "OnTechniqueTime",
          "Fly", "OnCustomEffect"}},
        {"OnStopCharge",
         [](LocalFighter& f) { f.fighter->Charging = true; },
         [](PlayerCommand& c) { c.OnStopCharge(); },
         "EnableAura 0",
         {"IgnoreDamage", "OnCombat", "OnTechnique", "Dead", "OnBlock", "OnDash", "IsWallSliding",
          "OnDamage", "OnTeleport", "OnTechniqueTime", "Fly", "OnCustomEffect"},
         {{"not charging",
           [](LocalFighter& f, GameplayComponents&) { f.fighter->Charging = false; }}}},
        {"TechniqueDelay press",
         nothing,
         [](PlayerCommand& c) { c.TechniqueDelay(true); },
         [](LocalFighter& f) { return f.BarRuns(); },
         {"OnCombat", "Charging", "OnTransformation", "OnBlock", "OnDamage", "IsWallSliding",
          "Dead", "OnTeleport", "OnTechniqueTime", "OnDash", "Fly"}},
        {"TechniqueDelay release",
         [](LocalFighter& f) { f.casting->ExecuteTime(); },
         [](PlayerCommand& c) { c.TechniqueDelay(false); },
         [](LocalFighter& f) { return !f.BarRuns() && !f.fighter->OnTechniqueTime(); },
         {"OnCombat", "OnTechnique", "Charging", "IsWallSliding", "OnTransformation", "OnBlock",
          "OnDamage", "Dead", "OnTeleport", "OnDash", "Fly"}},
        {"OnTechnique",
         nothing,
         [](PlayerCommand& c) { c.OnTechnique(1); },
         Asked(1),
         {"IgnoreDamage", "OnTechnique", "OnCombat", "Charging", "OnTransformation", "OnBlock",
          "OnDamage", "Dead", "OnTeleport", "IsWallSliding", "OnTechniqueTime", "Fly",
          "OnCustomEffect"}},
        // The release reaches the technique's release callbacks and the casting part together.
        {"OnOutputTechnique",
         [](LocalFighter& f) {
             // The callback holds the fighter by reference and is registered on that same fighter,
             // so it must not be run after the fighter's scope ends. It writes "released" among
             // the recorded calls, where the row's string test finds it.
             auto callback = std::make_shared<TechniqueInputCallback>();
             callback->InputType = {InputType::OnPointerUpTechnique};
             callback->Event = [&f] { f.calls.push_back("released"); };
             f.fighter->RegisterInputEvent(callback);
         },
         [](PlayerCommand& c) { c.OnOutputTechnique(1); },
         "released",
         {"OnCustomEffect"}},
        {"OnCombat",
         nothing,
         [](PlayerCommand& c) { c.OnCombat(); },
         Fights,
         {"IgnoreDamage", "OnTechnique", "Charging", "OnTransformation", "OnBlock", "Fly",
          "OnDamage", "IsWallSliding", "OnTechniqueTime", "OnTeleport", "Dead", "OnCustomEffect"},
         {{"a dash that hits nobody",
           [](LocalFighter& f, GameplayComponents&) { f.fighter->OnDash(true); }}}},
        {"OnMovement",
         nothing,
         [](PlayerCommand& c) { c.OnMovement(1); },
         Walks(1),
         {"Charging", "OnTransformation", "OnDamageEffect", "OnTeleport", "Dead", "OnCustomEffect",
          "OnCombat", "OnBlock", "OnTechnique", "IsWallSliding"}},
        {"OnStopMovement",
         holdRight,
         [](PlayerCommand& c) { c.OnStopMovement(1); },
         Stopped(),
         {"IsWallSliding", "OnTechnique", "Charging", "OnTransformation", "OnBlock", "OnTeleport",
          "OnDamage", "OnDamageEffect", "Dead", "OnCustomEffect", "OnDash"}},
        {"StopMovementInstantly",
         walking,
         [](PlayerCommand& c) { c.StopMovementInstantly(1); },
         Stopped(),
         {"IsWallSliding", "OnTechnique", "Charging", "OnTransformation", "OnBlock", "OnTeleport",
          "OnDamage", "OnDamageEffect", "Dead", "OnCustomEffect", "OnDash"}},
        {"OnJump",
         nothing,
         [](PlayerCommand& c) { c.OnJump(); },
         [](LocalFighter& f) { return f.fighter->OnJump(); },
         {"Dead", "OnDamage", "OnTechnique", "Charging", "OnTransformation", "OnBlock", "OnCombat",
          "OnTeleport", "OnCustomEffect"}},
        // Letting go of jump ends a flight.
        {"StopJump",
         [](LocalFighter& f) { f.fighter->Fly(true); },
         [](PlayerCommand& c) { c.StopJump(); },
         [](LocalFighter& f) { return !f.fighter->Fly(); },
         {"OnTechnique", "Charging", "OnTransformation", "OnBlock", "OnCombat", "OnDash",
          "OnTeleport", "Dead", "OnCustomEffect"}},
    };

    // Each check builds its own fighter, so flags left by one state cannot cause or hide the
    // refusal by another.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The unrefused run comes first and gives the others their meaning: it proves that the
            // preparation is enough, so a later failure to act is due to the one state that was
            // added.
            LocalFighter f;
            c.prepare(f);
            c.run(*f.command);
            EXPECT_TRUE(c.acted(f)) << "acts without a refusing state";
        }
        for (const std::string& state : c.refusedBy) {
            SCOPED_TRACE(state);
            // ASSERT leaves the test here on a misspelt name; the at() below would throw instead.
            ASSERT_TRUE(States().count(state)) << "unknown state";
            LocalFighter f;
            // The preparation has to come before the refusing state. For "not Grounded", for
            // instance, the preparation sets Grounded to true, and in the opposite order it would
            // wipe out the very state under test.
            c.prepare(f);
            States().at(state)(*f.fighter);
            c.run(*f.command);
            EXPECT_FALSE(c.acted(f));
        }
        for (const auto& [what, refuse] : c.alsoRefusedBy) {
            SCOPED_TRACE(what);
            LocalFighter f;
            c.prepare(f);
            // Gets the arena as well as the fighter, because a refusal such as "dash not allowed"
            // lives in the game style.
            refuse(f, *arena);
            c.run(*f.command);
            EXPECT_FALSE(c.acted(f));
            // Undoes the one style field these refusals touch. Without it the remaining rows and
            // refusals would run in an arena without dashes. A new refusal that changes another
            // field needs its own restore here.
            arena->GameStyle.allowDash = true;
        }
    }
}

TEST_F(PlayerCommandTest, HeldFlagsAreSetBeforeTheStateTestsAndClearedOnRelease) {
    LocalFighter f;
    // Dead refuses all four block and charge commands below, so the flags that still change show
    // that the buttons are tracked apart from the actions. That way a button held or let go during
    // a refusal is not misread once the state ends.
    f.fighter->Dead = true;
    f.command->OnBlock();
    f.command->OnCharge();
    EXPECT_TRUE(f.fighter->IsBlockButtonPressed);
    EXPECT_TRUE(f.fighter->ChargeButtonPressed);
    f.command->OnStopBlock();
    f.command->OnStopCharge();
    EXPECT_FALSE(f.fighter->IsBlockButtonPressed);
    EXPECT_FALSE(f.fighter->ChargeButtonPressed);
    // A dead fighter's jump button is not even held.
    f.command->OnJump();
    EXPECT_FALSE(f.fighter->JumpButtonPressed());
    // Hurt: releasing block ends the guard at once.
    f.fighter->Dead = false;
    // The flag is set directly, without the block part, so no guard animation has been started.
    // OnDamage refuses the regular end of a guard, yet the flag must still drop when the button is
    // released.
    f.fighter->OnBlock = true;
    f.fighter->OnDamage(true);
    f.command->OnStopBlock();
    EXPECT_FALSE(f.fighter->OnBlock);
    EXPECT_NE(f.animation->LastAnimation(), "I") << "the guard's own end does not run";
}

TEST_F(PlayerCommandTest, DirectionButtonsHoldOnceAndHandOverToTheOtherDirection) {
    LocalFighter f;
    f.command->OnMovement(-1);
    EXPECT_EQ(f.Walking(), -1);
    // Stands the fighter still by hand while the left button flag stays on. If the second press
    // were accepted the direction would go back to -1, so 0 proves that it was ignored.
    f.movement->direction = 0;
    f.command->OnMovement(-1);
    EXPECT_EQ(f.Walking(), 0) << "the second press is ignored";

    // Releasing left while right is held turns right without stopping.
    f.command->OnMovement(1);
    // Turns the walk left without touching the flags, with both buttons held. The 1 expected after
    // the left release can then only come from the handover to the right button, not from a walk
    // that was already going right.
    f.command->MovementInstantly(-1);
    f.command->OnStopMovement(-1);
    EXPECT_EQ(f.Walking(), 1);
    EXPECT_FALSE(f.fighter->LeftButtonPressed);
    f.command->OnStopMovement(1);
    EXPECT_EQ(f.Walking(), 0);

    // The joystick walks without a button flag; its release clears both.
    f.command->MovementInstantly(-1);
    EXPECT_FALSE(f.fighter->LeftButtonPressed);
    EXPECT_EQ(f.Walking(), -1);
    // Raised by hand to stand for a stale button. The release that follows is for -1, yet the
    // right flag must fall too, so the joystick's release clears flags whatever direction it
    // names.
    f.fighter->RightButtonPressed = true;
    f.command->StopMovementInstantly(-1);
    EXPECT_FALSE(f.fighter->RightButtonPressed);
    EXPECT_EQ(f.Walking(), 0);
}

TEST_F(PlayerCommandTest, DuringADashTheDashOwnDirectionStopsItAndTheOtherIsHandedToIt) {
    LocalFighter f;
    // The dash exists only as a flag and a direction here. The stops are recorded and the flag
    // stays up, so the steps below can go on using the same dash.
    f.fighter->OnDash(true);
    f.dashDirection = 1;
    f.command->MovementInstantly(1);
    // Take hands over the recorded calls and empties the record. Comparing the whole list
    // therefore also proves that nothing else was called in this step.
    EXPECT_EQ(f.Take(), std::vector<std::string>{"StopDashInstantly 1"});
    f.command->MovementInstantly(-1);
    EXPECT_EQ(f.Take(), std::vector<std::string>{"DashInputMovement -1"});
    // A reverse dash stops at any direction, and walking goes on.
    f.fighter->OnDashReverse(true);
    f.command->MovementInstantly(-1);
    // The argument is still 1 although the press was for -1, so it is not a direction. It tells
    // whether walking goes on after the dash: 1 for a movement press, 0 for the melee step further
    // down.
    EXPECT_EQ(f.Take(), std::vector<std::string>{"StopDashInstantly 1"});
    EXPECT_EQ(f.Walking(), -1);
    // A jump during a dash stops only the dash first.
    f.command->OnJump();
    EXPECT_EQ(f.Take(), std::vector<std::string>{"StopDashOnly"});
    EXPECT_TRUE(f.fighter->OnJump());
    // Melee during a dash that reaches someone ends the dash without walking on.
    f.combat->hitInfo = RaycastData(true, {0.3f, 0.5f}, "Proxy", nullptr);
    // The hit set above is what lets melee through. The command table has the opposite case, where
    // a dash that hits nobody refuses the same command.
    f.command->OnCombat();
    EXPECT_EQ(f.Take(), std::vector<std::string>{"StopDashInstantly 0"});
    EXPECT_TRUE(f.fighter->OnCombat);
}

TEST_F(PlayerCommandTest, TechniqueButtonsDuringATechnique) {
    LocalFighter f;
    int released = 0;
    auto callback = std::make_shared<TechniqueInputCallback>();
    callback->InputType = {InputType::OnPointerUpTechnique};
    // Counts runs instead of recording a call, so the test can tell a single release from a
    // repeated one and keep the recorded calls for the log message.
    callback->Event = [&] { ++released; };
    f.fighter->RegisterInputEvent(callback);

    f.fighter->OnTechnique = true;
    // The running technique refuses this press, but it is still remembered as a held input, so the
    // technique in progress can see that the button is down. Only the matching release removes it.
    f.command->OnTechnique(2);
    EXPECT_EQ(f.Take(), std::vector<std::string>{"UpdateLog Already on technique!"});
    EXPECT_TRUE(f.fighter->ContainsInput(InputType::OnPointerDownTechnique));
    f.command->OnOutputTechnique(2);
    EXPECT_FALSE(f.fighter->ContainsInput(InputType::OnPointerDownTechnique));
    EXPECT_EQ(released, 1);

    // A release during a pipe effect still lets go of the held input (and does nothing else).
    f.fighter->OnTechnique = false;
    f.command->OnTechnique(2);
    f.fighter->OnCustomEffect = true;
    // Throws away whatever the accepted press recorded, so the empty list expected below speaks
    // for the release alone.
    f.Take();
    f.command->OnOutputTechnique(2);
    EXPECT_FALSE(f.fighter->ContainsInput(InputType::OnPointerDownTechnique));
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(f.Take().empty());

    // Hold to cast: a press during a technique makes the next release do nothing, and only it.
    f.fighter->OnCustomEffect = false;
    f.fighter->OnTechnique = true;
    // The mark is kept because this press started no bar. Its release will still arrive, and
    // without the mark it would act on a bar that some later press began.
    f.command->TechniqueDelay(true);
    EXPECT_TRUE(f.command->ignoreNextInput);
    EXPECT_FALSE(f.BarRuns());
    f.fighter->OnTechnique = false;
    // Starts the bar directly, so there is something the next release could wrongly end. The first
    // release uses up the mark and leaves the bar running; the second finds no mark and ends it.
    f.casting->ExecuteTime();
    f.command->TechniqueDelay(false);
    EXPECT_TRUE(f.BarRuns()) << "the ignored release leaves the bar";
    f.command->TechniqueDelay(false);
    EXPECT_FALSE(f.BarRuns());

    // During a technique a direction or the jump feeds the technique instead.
    f.fighter->OnTechnique = true;
    // With OnTechniqueMovement off, the direction and the jump vanish without a trace. The same
    // two calls after the flag is set do get through, which makes that flag the only difference
    // between the halves.
    f.command->MovementInstantly(1);
    f.command->OnJump();
    EXPECT_TRUE(f.Take().empty());
    EXPECT_EQ(f.Walking(), 0);
    EXPECT_FALSE(f.fighter->OnJump());
    f.fighter->OnTechniqueMovement = true;
    f.command->MovementInstantly(-1);
    f.command->OnJump();
    EXPECT_EQ(f.movement->Direction(), -1);
    EXPECT_TRUE(f.fighter->OnJump());
}

// With block held a direction press teleports when the energy reaches 0.2, the stamina 0.3 and
// the arena allows it. The test asks for less energy than the teleport costs: the energy has no
// floor, so the fighter goes into debt (0.2 - 2 = -1.8) and must charge it back.
TEST_F(PlayerCommandTest, ATeleportAsksForLessEnergyThanItCostsAndLeavesTheEnergyInDebt) {
    LocalFighter f;
    f.fighter->Grounded = true;
    f.fighter->IsBlockButtonPressed = true;
    // Exactly the threshold, so this also shows that 0.2 itself is enough. The 0.19 case below
    // covers the other side.
    f.fighter->ChargeEnergy = 0.2f;
    f.attributes->canTeleport = true;
    f.attributes->canReverseTeleport = true;
    // A guard that is up ends for the teleport.
    f.fighter->OnBlock = true;
    f.command->OnMovement(-1);
    EXPECT_EQ(f.Take(), std::vector<std::string>{"Teleport -1"});
    EXPECT_FALSE(f.fighter->OnBlock);
    // Compared with a float tolerance, because 0.2 has no exact binary form and 0.2 - 2 carries
    // the rounding along.
    EXPECT_FLOAT_EQ(f.fighter->ChargeEnergy, -1.8f);
    EXPECT_FLOAT_EQ(f.stamina->currentStamina, 0.7f);
    EXPECT_TRUE(f.stamina->Initialized()) << "the stamina restores";
    EXPECT_EQ(f.Walking(), 0);

    struct Case {
        const char* name;
        std::function<void(LocalFighter&, GameplayComponents&)> change;
    };
    // Each case breaks one condition and leaves the others met, with values just under the limits:
    // 0.19 against 0.2 and 0.29 against 0.3.
    const std::vector<Case> noTeleport = {
        {"energy below 0.2",
         [](LocalFighter& l, GameplayComponents&) { l.fighter->ChargeEnergy = 0.19f; }},
        {"no stamina",
         [](LocalFighter& l, GameplayComponents&) { l.stamina->currentStamina = 0.29f; }},
        {"block not held",
         [](LocalFighter& l, GameplayComponents&) { l.fighter->IsBlockButtonPressed = false; }},
        {"not allowed",
         [](LocalFighter&, GameplayComponents& a) { a.GameStyle.allowTeleport = false; }},
    };
    for (const Case& c : noTeleport) {
        SCOPED_TRACE(c.name);
        LocalFighter l;
        l.fighter->Grounded = true;
        l.fighter->IsBlockButtonPressed = true;
        // Far above the limit, so energy cannot be the reason for a refusal unless the case lowers
        // it.
        l.fighter->ChargeEnergy = 5;
        l.attributes->canTeleport = true;
        c.change(l, *arena);
        l.command->OnMovement(1);
        // rfind with position 0 can match only at the start of the text, so a result of 0 means
        // that the call begins with "Teleport". Calls of other kinds are allowed, since the press
        // may be handled in another way.
        for (const std::string& call : l.calls) EXPECT_NE(call.rfind("Teleport", 0), 0u) << call;
        // The arena outlives each fighter, so the case that forbids teleports would otherwise
        // spoil whatever comes after it.
        arena->GameStyle.allowTeleport = true;
    }

    // Once the teleport applies, what else must hold or the press does nothing at all.
    const std::vector<std::pair<const char*, Setter>> stops = {
        {"in the air", [](PlayerInstance& p) { p.Grounded = false; }},
        {"holding a cast", [](PlayerInstance& p) { p.OnTechniqueTime(true); }},
        {"input locked", [](PlayerInstance& p) { p.BlockAdditionalInput = true; }},
    };
    // Unlike the cases above, here the press does count as a teleport press. It is used up even
    // though no teleport follows, hence the checks for no recorded call and no walk.
    for (const auto& [name, set] : stops) {
        SCOPED_TRACE(name);
        LocalFighter l;
        l.fighter->Grounded = true;
        l.fighter->IsBlockButtonPressed = true;
        l.fighter->ChargeEnergy = 5;
        l.attributes->canTeleport = true;
        set(*l.fighter);
        l.command->OnMovement(1);
        EXPECT_TRUE(l.Take().empty());
        EXPECT_EQ(l.Walking(), 0);
    }
}

TEST_F(PlayerCommandTest, TeleportDirectionFollowsTheTeleportAbilities) {
    struct Case {
        bool forward, reverse, blocking;
        bool towardsFacing, againstFacing;
    };
    // Columns: forward ability, reverse ability, guard up, then the expected result towards and
    // against the facing side. With forward only, {true, false, false}, direction 1 teleports and
    // -1 does not.
    const std::vector<Case> cases = {
        {true, true, false, true, true},
        {true, false, false, true, false},
        {false, true, false, false, true},
        // Neither ability: only while no block runs (after a guard break, say).
        {false, false, false, true, true},
        {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.forward << c.reverse << c.blocking);
        // A new fighter for each direction, because a teleport spends energy and stamina and would
        // change the odds for the second one.
        for (int direction : {1, -1}) {
            LocalFighter f;
            f.fighter->Grounded = true;
            f.fighter->IsBlockButtonPressed = true;
            f.fighter->OnBlock = c.blocking;
            f.fighter->ChargeEnergy = 5;
            f.attributes->canTeleport = c.forward;
            f.attributes->canReverseTeleport = c.reverse;
            // Goes in through the joystick's command, while the test before used the button's, so
            // both ways in are held to the same teleport rules.
            f.command->MovementInstantly(direction);
            // The fighter faces right here, which makes direction 1 the one towards its facing
            // side.
            const bool expected = direction == 1 ? c.towardsFacing : c.againstFacing;
            EXPECT_EQ(f.Called("Teleport " + std::to_string(direction)), expected) << direction;
            // A refused teleport does not walk either.
            EXPECT_EQ(f.Walking(), 0);
        }
    }
}

TEST_F(PlayerCommandTest, WithoutAnArenaRegistryTheGameStyleTestsAreSkipped) {
    GameObject::Destroy(arena->gameObject);
    // The tick sits between the destroy and the new fighter, so the fighter is built and driven
    // with no arena registered. From here on the fixture's arena pointer must not be used.
    engine().Tick();
    LocalFighter f;
    f.fighter->RightButtonPressed = true;
    f.command->OnAuxiliarButton();
    // No combo-style refusal, no teleport, no refusal while guarding.
    f.fighter->OnBlock = true;
    f.fighter->IsBlockButtonPressed = true;
    f.fighter->ChargeEnergy = 5;
    f.fighter->Grounded = true;
    f.fighter->OnCombat = true;
    f.command->MovementInstantly(1);
    // The same button gives "Dash 1" where the arena's style can be read. No teleport is in the
    // list although the block button is held and the energy is 5, and the walk below shows the
    // press went on to plain movement despite the guard and the combat flag.
    EXPECT_EQ(f.Take(), std::vector<std::string>{"Dash 0"});
    EXPECT_EQ(f.Walking(), 1);
}

TEST_F(PlayerCommandTest, TheBridgeForwardsToTheLocalFighterAndTechniqueButtonsUseIt) {
    auto* bridge = GameObject::Create("buttons")->AddComponent<GlobalInput>();
    // Without a fighter every handler does nothing.
    bridge->Initialize();
    // Buttons can exist before a fighter does, so a handler has to cope with having no command to
    // forward to.
    bridge->OnJump();
    EXPECT_EQ(GlobalInput::instance->Instance(), nullptr);

    LocalFighter f;
    // Hands over the command; from then on the bridge's static instance also leads to the fighter
    // behind it.
    bridge->Configure(f.command);
    EXPECT_EQ(GlobalInput::instance->Instance(), f.fighter);
    bridge->OnRight();
    EXPECT_EQ(f.Walking(), 1);
    bridge->OnStopRight();
    EXPECT_EQ(f.Walking(), 0);
    bridge->OnLeft();
    EXPECT_EQ(f.Walking(), -1);
    bridge->OnStopLeft();
    EXPECT_EQ(f.Walking(), 0);
    bridge->OnMovement(1);
    EXPECT_EQ(f.Walking(), 1);
    bridge->StopMovementInstantly(1);
    EXPECT_EQ(f.Walking(), 0);
    bridge->OnJump();
    EXPECT_TRUE(f.fighter->OnJump());
    EXPECT_TRUE(f.fighter->JumpButtonPressed());
    bridge->OnStopJump();
    EXPECT_FALSE(f.fighter->JumpButtonPressed());
    bridge->OnCombat();
    bridge->RequestStand();
    bridge->ChangeTechnique();
    // Three handlers were called but only the stand request leaves a record. Melee shows up in the
    // fighter's own flag instead.
    EXPECT_EQ(f.Take(), std::vector<std::string>{"ActiveStand"});
    EXPECT_TRUE(f.fighter->OnCombat);
    // Melee has to end here because OnCombat refuses OnTechnique, and the technique button further
    // down would then ask for nothing.
    f.combat->StopCombatImmediatly();
    // The hotspot action only while standing in one, on the ground.
    bridge->OnTriggerInteractable();
    EXPECT_TRUE(f.Take().empty());

    GameObject* canvas = GameObject::Create("Canvas");
    auto* root = canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::RectTransform* rect = platform::RectTransform::Create("Technique 1", root);
    rect->sizeDelta = {80, 80};
    auto* background = rect->gameObject->AddComponent<platform::Image>();
    auto* button = rect->gameObject->AddComponent<platform::Button>();
    auto* slot = rect->gameObject->AddComponent<InputTechnique>();
    platform::RectTransform* icon = platform::RectTransform::Create("Icon", rect);
    platform::RectTransform* number = platform::RectTransform::Create("Number", rect);
    // The slot gets its parts by assignment, and it reads them when it is configured or cleared,
    // so they are wired before either call.
    slot->technique_button = button;
    slot->technique_background = background;
    slot->technique_icon = icon->gameObject->AddComponent<platform::Image>();
    slot->index_text = number->gameObject->AddComponent<platform::Text>();
    slot->buttonIndex = 1;
    // Gives the new components a frame of their own before the slot is configured.
    engine().Tick();

    // Configured: the press asks for its technique, the release lets go of it.
    slot->Configure("icons/blast", 7, 0.5f);
    // A filled slot hides its number. The 7 passed above is the technique id and is independent of
    // buttonIndex, which is 1 and is the number shown when the slot is empty.
    EXPECT_FALSE(number->gameObject->ActiveSelf());
    EXPECT_FLOAT_EQ(background->color.a, 0.5f);
    slot->Configure("icons/blast", 7, 0.9f);
    EXPECT_FLOAT_EQ(background->color.a, 0.5f) << "the opacity applies once until a reset";
    ASSERT_TRUE(platform::UI::Press(rect->gameObject));
    EXPECT_TRUE(f.fighter->ContainsInput(InputType::OnPointerDownTechnique));
    // Expects 7 and not 1, so the press passes on the configured technique rather than the slot's
    // position.
    EXPECT_EQ(f.AskedTechnique(), 7);
    ASSERT_TRUE(platform::UI::Release(rect->gameObject));
    EXPECT_FALSE(f.fighter->ContainsInput(InputType::OnPointerDownTechnique));

    // Emptied: it shows its number and its press does nothing.
    slot->Clear();
    EXPECT_EQ(slot->index_text->text, "1");
    EXPECT_TRUE(number->gameObject->ActiveSelf());
    EXPECT_FALSE(platform::UI::Press(rect->gameObject));
    // A marker that no configured slot here would ask for. OnClick is then called directly, past
    // the button that already refuses the press, to show that the emptied slot itself asks for
    // nothing either.
    f.casting->techniqueObject.techniqueId = -1;
    slot->OnClick();
    EXPECT_EQ(f.AskedTechnique(), -1);
    // Resetting makes the icon fully transparent and lowers isAlphaConfigured, which is the flag
    // that made the second Configure keep 0.5. The next Configure can set an opacity again.
    slot->ResetComponent(0.3f);
    EXPECT_FLOAT_EQ(slot->technique_icon->color.a, 0);
    EXPECT_FALSE(slot->isAlphaConfigured);
}

// One row of the key map: what its press and its release are seen to do.
struct KeyRow {
    platform::KeyCode key;
    std::function<bool(LocalFighter&)> pressed;
    // Null for keys whose release has no sign to look for; the release checks are then skipped.
    std::function<bool(LocalFighter&)> released;
    // The release is read only in a frame that did not see the press.
    bool releaseElse = false;
    // What a press and a release inside one frame leave, when not the press's own sign.
    std::function<bool(LocalFighter&)> pressedInOneFrame = nullptr;
};

TEST_F(PlayerCommandTest, TheKeyMapDrivenFrameByFrame) {
    using platform::Input;
    using platform::KeyCode;
    // L and K only drop a held flag on release, so there is no recorded call to look for.
    auto auxReleased = [](LocalFighter& f) { return !f.fighter->AuxiliarButtonPressed; };
    // S needs the fifth field: pressed and released within one frame, the guard goes up and comes
    // down in the same tick, so Guards is already false and only its ending can be seen.
    const std::vector<KeyRow> rows = {
        {KeyCode::S, Guards, GuardEnded, false, GuardEnded},
        {KeyCode::O, Saw("EnableAura 1"), Saw("EnableAura 0")},
        {KeyCode::L, Saw("Dash 1"), auxReleased},
        {KeyCode::Q, Asked(0), nullptr},
        {KeyCode::E, Asked(1), nullptr},
        {KeyCode::R, Asked(2), nullptr},
        {KeyCode::P, Fights, nullptr},
        {KeyCode::A, Walks(-1), Stopped(), true},
        {KeyCode::K, Saw("Dash 1"), auxReleased, true},
        {KeyCode::D, Walks(1), Stopped(), true},
        {KeyCode::Space, [](LocalFighter& f) { return f.fighter->OnJump(); },
         [](LocalFighter& f) { return !f.fighter->JumpButtonPressed(); }},
    };
    // Grounded is needed for the keys that refuse in the air, such as charging with O.
    auto prepare = [](LocalFighter& f) {
        f.fighter->Grounded = true;
        // The auxiliary button dashes in the walking direction.
        f.movement->direction = 1;
    };
    // The key state belongs to Input and not to the fighter, so it carries over between rows. A
    // row has to leave its key released for the next one to start from a quiet keyboard.
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.key));
        {
            LocalFighter f;
            prepare(f);
            // The auxiliary button dashes only with a direction held.
            if (row.key == KeyCode::L || row.key == KeyCode::K) f.fighter->LeftButtonPressed = true;
            // No command is called directly in this test; the key change reaches the fighter
            // through the engine's next tick.
            Input::PressKey(row.key);
            engine().Tick();
            EXPECT_TRUE(row.pressed(f)) << "press";
            // Empties the record of the press, so the next frame shows whether a held key repeats
            // its command. It must not.
            f.Take();
            engine().Tick();
            EXPECT_TRUE(f.Take().empty()) << "hold";
            Input::ReleaseKey(row.key);
            engine().Tick();
            if (row.released) {
                EXPECT_TRUE(row.released(f)) << "release";
            }
            // One more frame after the release, so that its one-frame signal is over before the
            // next fighter reads the keyboard.
            engine().Tick();
        }
        {
            // Press and release inside one frame.
            LocalFighter f;
            prepare(f);
            if (row.key == KeyCode::L || row.key == KeyCode::K) f.fighter->LeftButtonPressed = true;
            Input::PressKey(row.key);
            Input::ReleaseKey(row.key);
            engine().Tick();
            // An empty function counts as false, so rows without a special sign fall back to the
            // ordinary press sign.
            EXPECT_TRUE((row.pressedInOneFrame ? row.pressedInOneFrame : row.pressed)(f))
                << "press in one frame";
            if (!row.released) continue;
            // Take D: after the first tick the fighter walks right and Stopped is still false; the
            // second tick sees no press, handles the release and stops it. Other keys show both
            // signs after a single tick.
            if (row.releaseElse) {
                EXPECT_FALSE(row.released(f)) << "the release waits for a frame without the press";
                engine().Tick();
            }
            EXPECT_TRUE(row.released(f)) << "release in one frame";
            f.Take();
            // An extra frame proves that the release is not handled twice.
            engine().Tick();
            EXPECT_TRUE(f.Take().empty());
        }
    }
}

// Keys held when the game stops seeing the keyboard (a text field takes focus, the window loses
// it) end their holds rather than stay held for good.
TEST_F(PlayerCommandTest, HeldKeysEndTheirHoldsWhenTheGameStopsSeeingTheKeyboard) {
    using platform::Input;
    using platform::KeyCode;
    LocalFighter f;
    f.fighter->Grounded = true;
    Input::PressKey(KeyCode::D);
    Input::PressKey(KeyCode::S);
    // Both keys go down in the same frame, so the loss of the keyboard below has to end two holds
    // at once and not just the latest.
    engine().Tick();
    EXPECT_TRUE(f.fighter->RightButtonPressed);
    EXPECT_TRUE(f.fighter->IsBlockButtonPressed);
    EXPECT_TRUE(f.fighter->OnBlock);
    // Only the address matters: it identifies the field that holds the focus, and the same address
    // must be given to let go of it.
    int chatField = 0;
    Input::SetTextFieldFocus(&chatField, true);
    // Drops the calls from the presses before the frame in which the holds end.
    f.Take();
    engine().Tick();
    EXPECT_FALSE(f.fighter->RightButtonPressed);
    EXPECT_FALSE(f.fighter->IsBlockButtonPressed);
    EXPECT_FALSE(f.fighter->OnBlock) << "the guard ends";
    // Typing "d" and letting go of the keys does nothing more.
    Input::ReleaseKey(KeyCode::D);
    Input::PressKey(KeyCode::D);
    Input::ReleaseKey(KeyCode::S);
    // This frame runs while the field still has the focus, so the key changes above pass by as
    // typing and not as commands.
    engine().Tick();
    // D is still down at this moment, since its last release comes only further below. A key
    // pressed while typing must not turn into a command when the focus returns, so two frames go
    // by with nothing recorded.
    Input::SetTextFieldFocus(&chatField, false);
    f.Take();
    engine().Tick();
    engine().Tick();
    EXPECT_TRUE(f.Take().empty());
    Input::ReleaseKey(KeyCode::D);
    engine().Tick();
    EXPECT_TRUE(f.Take().empty());

    Input::PressKey(KeyCode::A);
    engine().Tick();
    EXPECT_TRUE(f.fighter->LeftButtonPressed);
    // The other way to lose the keyboard: no single key release arrives, yet the hold on A ends
    // and the walk stops.
    Input::ReleaseAllKeys();
    engine().Tick();
    EXPECT_FALSE(f.fighter->LeftButtonPressed);
    EXPECT_EQ(f.Walking(), 0);
}

}  // namespace
