/*
 * Tests the state a fighter's root object holds and the manager that looks fighters up by network
 * id. The manager tests register fighters, then deregister or destroy them, and check which entry
 * a lookup still finds. The input tests record callbacks in a shared string, so one comparison
 * shows both which callbacks ran and in what order. The remaining tests cover held inputs,
 * direction input and the combat layer mask, comparing the root's answers after small state
 * changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/CharacterOutfit.h"
#include "core/WebRecords.h"
#include "fighters/AuraController.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerObjects.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerST.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTeleport.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/JoystickController.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerCommand.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/PlayerItem.h"
#include "fighters/PlayerManager.h"
#include "fighters/ProxyAnimatorConfig.h"
#include "match/NetworkSync.h"
#include "match/RPCS.h"
#include "platform/engine/Engine.h"
#include "records/InventoryElement.h"
#include "records/PhysicsLayer.h"
#include "techniques/ControllerTechnique.h"
#include "techniques/TechniqueInputCallback.h"
#include "tests/support/GameTest.h"
#include "tests/support/ShippedFighter.h"
#include "ui/BaseHUDBar.h"

using platform::GameObject;
using testing_support::GameTest;

namespace {

// The owner's fighter, from its shipped template.
PlayerInstance* MakeLocalFighter(const char* name, int networkId) {
    PlayerInstance* root = testing_support::MakeOwnFighter(name);
    root->networkId = networkId;
    return root;
}

// Another player's copy, from its shipped template.
OpponentInstance* MakeCopy(const char* name, int networkId) {
    OpponentInstance* root = testing_support::MakeCopyFighter(name);
    root->networkId = networkId;
    return root;
}

// The manager is created by a member initializer, so it exists before a derived fixture's own
// members are built and before the test body runs.
class FighterRoot : public GameTest {
protected:
    PlayerManager* manager = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
};

// Deregisters its fighter when the fighter goes, as the fighter's configuration does.
struct DeregisterOnDestroy : platform::Behaviour {
    // Both pointers must be set before the object is destroyed, because OnDestroy uses the manager
    // without a null check.
    PlayerManager* manager = nullptr;
    BasePlayerInstance* root = nullptr;
    void OnDestroy() override { manager->DeRegister(root); }
};

}  // namespace

TEST_F(FighterRoot, GetPlayerGivesTheFirstRegisteredWithTheIdOrNone) {
    PlayerInstance* local = MakeLocalFighter("local", 7);
    OpponentInstance* first = MakeCopy("first", 3);
    OpponentInstance* second = MakeCopy("second", 3);
    manager->Register(local);
    manager->Register(first);
    manager->Register(second);
    EXPECT_EQ(manager->GetPlayer(3), first);
    EXPECT_EQ(manager->GetPlayer(7), local);
    EXPECT_EQ(manager->GetPlayer(99), nullptr);

    // Two copies share id 3. Removing the earlier one uncovers the later one, so registration
    // order decides the lookup.
    manager->DeRegister(first);
    EXPECT_EQ(manager->GetPlayer(3), second);
    // Registered twice, removed once: still there.
    manager->Register(local);
    // One call takes out one entry, so a fighter registered twice needs two calls before its id
    // stops resolving.
    manager->DeRegister(local);
    EXPECT_EQ(manager->GetPlayer(7), local);
    manager->DeRegister(local);
    EXPECT_EQ(manager->GetPlayer(7), nullptr);
    manager->DeRegister(local);  // not registered: no change
    // Four registrations (local, first, second, local) less three effective removals leave just
    // the second copy.
    EXPECT_EQ(manager->data.size(), 1u);
}

// Both copies use id 4 and the doomed one is registered first, so a stale entry would be found
// ahead of the surviving copy.
TEST_F(FighterRoot, FighterDestroyedWhileRegisteredLeavesNoEntry) {
    OpponentInstance* gone = MakeCopy("gone", 4);
    OpponentInstance* kept = MakeCopy("kept", 4);
    manager->Register(gone);
    manager->Register(gone);
    manager->Register(kept);

    GameObject::Destroy(gone->gameObject);
    // At once, in the same frame, and after the memory is gone.
    EXPECT_EQ(manager->GetPlayer(4), kept);
    engine().Tick();
    EXPECT_EQ(manager->GetPlayer(4), kept);
    // Three entries went in, two of them for the destroyed fighter. Both must go, not merely the
    // first match.
    EXPECT_EQ(manager->data.size(), 1u);
}

TEST_F(FighterRoot, FighterDeregisteringOnItsWayOutTakesOnlyItsOwnEntries) {
    OpponentInstance* gone = MakeCopy("gone", 4);
    OpponentInstance* kept = MakeCopy("kept", 4);
    // The hook makes the fighter's own teardown call DeRegister, so that removal and the
    // destruction of the fighter meet on the same entry. The other copy has the same id and must
    // not be taken in its place.
    auto* hook = gone->gameObject->AddComponent<DeregisterOnDestroy>();
    hook->manager = manager;
    hook->root = gone;
    manager->Register(gone);
    manager->Register(kept);

    GameObject::Destroy(gone->gameObject);
    engine().Tick();
    // A fatal check, since the next line indexes the first entry and would read past the end of an
    // empty list.
    ASSERT_EQ(manager->data.size(), 1u);
    EXPECT_EQ(manager->data[0].Get(), kept);
}

TEST_F(FighterRoot, HeldInputsKeepOneEntryPerKind) {
    PlayerInstance* fighter = MakeLocalFighter("local", 1);
    fighter->RegisterInput(InputType::Movement_In);
    fighter->RegisterInput(InputType::Jump_In);
    // Repeating a held kind neither adds an entry nor moves the existing one: the order stays that
    // of first registration.
    fighter->RegisterInput(InputType::Movement_In);
    EXPECT_EQ(fighter->inputData,
              (std::vector<InputType>{InputType::Movement_In, InputType::Jump_In}));
    // Releasing a kind that was not held leaves the list as it was.
    fighter->DeRegisterInput(InputType::OnPointerDownTechnique);
    EXPECT_EQ(fighter->inputData.size(), 2u);
    fighter->DeRegisterInput(InputType::Movement_In);
    EXPECT_FALSE(fighter->ContainsInput(InputType::Movement_In));
    EXPECT_TRUE(fighter->ContainsInput(InputType::Jump_In));
}

class InputCallbacks : public FighterRoot {
protected:
    // Registers a callback that appends its name and a space to the log. The returned shared
    // pointer is the registered object itself, so a test can compare it or replace its event
    // afterwards.
    std::shared_ptr<TechniqueInputCallback> Callback(std::vector<InputType> inputs,
                                                     InputTechniqueCallback type,
                                                     std::string name) {
        auto callback = std::make_shared<TechniqueInputCallback>(
            std::move(inputs), type, [this, name] { fired += name + " "; });
        fighter->RegisterInputEvent(callback);
        return callback;
    }
    // The input is fixed to OnPointerUpTechnique although the tests using this register their
    // callbacks for Jump_In. A match therefore rests on the callback type, not on the input.
    static TechniqueInputCallbackSettings Settings(InputTechniqueCallback type) {
        return {{InputType::OnPointerUpTechnique}, type};
    }

    PlayerInstance* fighter = MakeLocalFighter("local", 1);
    std::string fired;
};

// Callbacks a and c list the triggered input and b does not. Walking from the last registered
// gives "c a ", and the list still holds three because firing does not consume a callback.
TEST_F(InputCallbacks, TriggerFiresEveryMatchLastRegisteredFirstAndKeepsThem) {
    Callback({InputType::Jump_In, InputType::OnPointerUpTechnique}, InputTechniqueCallback::None,
             "a");
    Callback({InputType::Movement_In}, InputTechniqueCallback::None, "b");
    Callback({InputType::OnPointerUpTechnique}, InputTechniqueCallback::TriggerCallback, "c");
    fighter->TriggerCallback(InputType::OnPointerUpTechnique);
    EXPECT_EQ(fired, "c a ");
    EXPECT_EQ(fighter->InputCallbackData.size(), 3u);
    fighter->TriggerCallback(InputType::None);
    EXPECT_EQ(fired, "c a ");
}

// Callback c runs first, being the last registered, and clears the list while the trigger is still
// walking it. The walk must then stop without touching a or b, so the log holds only "c ".
TEST_F(InputCallbacks, EventThatEndsTheTechniqueDuringTheTrigger) {
    Callback({InputType::Jump_Out}, InputTechniqueCallback::None, "a");
    Callback({InputType::Jump_Out}, InputTechniqueCallback::None, "b");
    auto ends = Callback({InputType::Jump_Out}, InputTechniqueCallback::None, "c");
    // Replacing the event after registration works because the fighter shares this object. The
    // local pointer also keeps the callback alive while its own event drops the list's reference.
    ends->Event = [this] {
        fired += "c ";
        fighter->Clear();
    };
    fighter->TriggerCallback(InputType::Jump_Out);
    EXPECT_EQ(fired, "c ");
    EXPECT_TRUE(fighter->InputCallbackData.empty());
}

TEST_F(InputCallbacks, DeRegisterRemovesEachCallbackOfAListedKindOnce) {
    Callback({InputType::Jump_In}, InputTechniqueCallback::TriggerCallback, "a");
    auto b = Callback({InputType::Jump_In}, InputTechniqueCallback::None, "b");
    Callback({InputType::Jump_In}, InputTechniqueCallback::TriggerCallback, "c");
    // The same type is listed twice. The first pass already takes a and c, so the second finds
    // nothing and must leave b in place.
    fighter->DeRegisterInputEvent({Settings(InputTechniqueCallback::TriggerCallback),
                                   Settings(InputTechniqueCallback::TriggerCallback)});
    ASSERT_EQ(fighter->InputCallbackData.size(), 1u);
    EXPECT_EQ(fighter->InputCallbackData[0], b);
    fighter->DeRegisterInputEvent({});
    EXPECT_EQ(fighter->InputCallbackData.size(), 1u);
}

// Only a has the listed type, so the new action is chained behind a's old one. Triggering runs b,
// then a, then the addition: "b a then ".
TEST_F(InputCallbacks, UpdateCallbackEventRunsTheNewCallbackAfterTheOld) {
    Callback({InputType::Jump_In}, InputTechniqueCallback::TriggerCallback, "a");
    Callback({InputType::Jump_In}, InputTechniqueCallback::None, "b");
    fighter->UpdateCallbackEvent({Settings(InputTechniqueCallback::TriggerCallback)},
                                 [this] { fired += "then "; });
    fighter->TriggerCallback(InputType::Jump_In);
    EXPECT_EQ(fired, "b a then ");
}

TEST_F(FighterRoot, DirectionIsPressedByAButtonOrTheJoystick) {
    PlayerInstance* fighter = MakeLocalFighter("local", 1);
    EXPECT_FALSE(fighter->IsDirectionPressed());  // no joystick in the scene
    auto* joystick = GameObject::Create("Joystick")->AddComponent<JoystickController>();
    EXPECT_FALSE(fighter->IsDirectionPressed());
    joystick->pressed = true;
    EXPECT_TRUE(fighter->IsDirectionPressed());
    joystick->pressed = false;
    // With the joystick released, the button alone has to be enough.
    fighter->LeftButtonPressed = true;
    EXPECT_TRUE(fighter->IsDirectionPressed());
}

TEST_F(FighterRoot, CombatLayersAccumulateModulo32) {
    PlayerInstance* fighter = MakeLocalFighter("local", 1);
    // What the template's fighter meets before any team is set: the copies.
    const uint32_t shipped = fighter->CombatLayer();
    fighter->ConfigureCombat(12);
    fighter->ConfigureCombat(13);
    EXPECT_EQ(fighter->CombatLayer(), shipped | LayerBit(Layer::T1) | LayerBit(Layer::T2));
    // 44 is 32 + 12. For -20, the C++ remainder by 32 would stay negative and be no valid shift
    // count, whereas wrapping into 0..31 gives -20 + 32 = 12. Both set a bit that is already
    // there, so the mask does not change.
    fighter->ConfigureCombat(44);   // 12 again
    fighter->ConfigureCombat(-20);  // 12 again
    // The highest layer that fits a 32-bit mask; the expected bit is built from an unsigned 1 to
    // keep the shift out of the sign bit.
    fighter->ConfigureCombat(31);
    EXPECT_EQ(fighter->CombatLayer(),
              shipped | LayerBit(Layer::T1) | LayerBit(Layer::T2) | (1u << 31));
}
