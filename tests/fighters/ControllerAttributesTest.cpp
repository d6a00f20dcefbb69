/*
 * Checks the component that holds a fighter's numbers, abilities and techniques. Permissions from
 * the attribute data meet the equipped items in the ability flags; factors are replaced by type
 * but read by position. Configure supplies the race, whose technique table then turns the equipped
 * slots into run-time records, so it comes before ConfigureTechnique. Techniques live in two
 * lists, the stored slots and the resolved records, and the tests check that both stay in step
 * through insertion, override and removal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appearance/RaceObject.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/UserAbilityInventory.h"
#include "core/WebRecords.h"
#include "fighters/ControllerAttributes.h"
#include "platform/engine/Engine.h"
#include "records/BaseCharacter.h"
#include "records/ColorObject.h"
#include "records/ComboProperty.h"
#include "records/HyperSoulCharacter.h"
#include "records/TechniqueSettings.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"
#include "techniques/TechniqueSettingsDatabase.h"
#include "tests/support/TestEngine.h"

using platform::GameObject;
using testing_support::EngineTest;

namespace {

// Sets up a hub object with the shared data, a separate fighter object, and a race with a small
// technique table that tests hand over through Configure.
class ControllerAttributesTest : public EngineTest {
protected:
    ControllerAttributesTest() {
        GameObject* hubObject = GameObject::Create("hub");
        abilities = hubObject->AddComponent<UserAbilityInventory>();
        hub = hubObject->AddComponent<StaticComponents>();
        hub->orvane = std::make_shared<Orvane>();
        // The palette has ids 0 to 3, each equal to its position; a larger colour number, such as
        // 7, has no entry.
        for (int i = 0; i < 4; ++i) {
            ColorObject entry;
            entry.id = i;
            entry.baseColor = {0.25f * static_cast<float>(i), 0, 0, 1};
            hub->colorDatabase.push_back(entry);
        }
        attributes = GameObject::Create("fighter")->AddComponent<ControllerAttributes>();

        auto table = std::make_shared<TechniqueSettingsDatabase>();
        // Technique 2 gets two settings and the others one, so a test can tell which property a
        // record was resolved from.
        for (int id : {1, 2, 53}) {
            TechniqueSettingsDatabase::TechniqueProperty property;
            property.Id = id;
            property.Data.resize(static_cast<size_t>(id == 2 ? 2 : 1));
            table->techniqueDatabase.push_back(property);
        }
        race.id = 1;
        // Configure's last argument picks from these ids: 1 is Good, 2 is Malignant, and other ids
        // have no alignment.
        for (auto [id, kind] :
             {std::pair{1, Transformation::Good}, {2, Transformation::Malignant}}) {
            AlignmentProperty alignment;
            alignment.id = id;
            alignment.alignment = kind;
            race.alignmentDatabase.push_back(alignment);
        }
        race.techniqueData = table;
    }

    // With the rule on, a permission counts only together with the matching item.
    void Rule(bool on) { hub->orvane->requireLicenseToUseSkills = on; }
    // Replaces the whole inventory, so nothing equipped by an earlier case carries over.
    void Equip(std::set<int> ids) {
        abilities->inventory.clear();
        for (int id : ids) abilities->inventory.emplace_back(id, id);
    }

    StaticComponents* hub = nullptr;
    UserAbilityInventory* abilities = nullptr;
    ControllerAttributes* attributes = nullptr;
    // Passed by address to Configure, so it is a fixture member and outlives the calls that use
    // it.
    RaceObject race;
};

// With the rule on, a flag needs both its permission and its item; with it off, permissions alone
// decide, and the reverse and air teleports are not written at all. Items are separate too: with
// dash permitted and only item 4 equipped, the air dash is on while the plain dash stays off.
TEST_F(ControllerAttributesTest, AbilityFlagsFollowPermissionsAndTheItemRule) {
    // The field order must match both the braces in the cases and the order in which the getters
    // are read; the defaulted comparison covers all eight.
    struct Flags {
        bool fly, dash, dashOnAir, dashReverse, teleport, reverseTeleport, teleportOnAir, climb;
        bool operator==(const Flags&) const = default;
    };
    struct Case {
        const char* name;
        bool rule;
        AttributeData permissions;
        std::set<int> items;
        // The two teleport flags before the configuration.
        bool before;
        Flags expected;
        // Two jumps are authored; a third appears when the extra jump is permitted and, under the
        // rule, its item is equipped.
        size_t jumps;
    };
    AttributeData dash;
    dash.canDash = true;
    AttributeData teleport;
    teleport.canTeleport = true;
    AttributeData all;
    all.canDash = all.canTeleport = all.canFly = all.canClimb = all.canExtraJump = true;
    AttributeData none;
    std::vector<Case> cases = {
        {"dash, only the air-dash item",
         true,
         dash,
         {4},
         false,
         {false, false, true, false, false, false, false, false},
         2},
        {"teleport without the rule",
         false,
         teleport,
         {},
         false,
         {false, false, false, false, true, false, false, false},
         2},
        {"without the rule the teleport extras keep their value",
         false,
         none,
         {},
         true,
         {false, false, false, false, false, true, true, false},
         2},
        {"every permission and item",
         true,
         all,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         false,
         {true, true, true, true, true, true, true, true},
         3},
        {"items without permissions",
         true,
         none,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         true,
         {false, false, false, false, false, false, false, false},
         2},
        {"permissions without items",
         true,
         all,
         {},
         true,
         {false, false, false, false, false, false, false, false},
         2},
        {"every permission, no rule",
         false,
         all,
         {},
         false,
         {true, true, true, true, true, false, false, true},
         3},
    };
    // Taken by value because the loop fills in the jump data of its own copy.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        Rule(c.rule);
        Equip(c.items);
        // Presetting both flags tells a value that was kept from one that was written: without the
        // rule a preset true survives, with the rule it is overwritten.
        attributes->canReverseTeleport = attributes->canTeleportOnAir = c.before;
        c.permissions.jumpData = {10, 8};
        // Twice: configuring again never piles up extra jumps.
        attributes->ConfigureAttribute(c.permissions);
        attributes->ConfigureAttribute(c.permissions);
        Flags got{attributes->CanFly(),           attributes->CanDash(),
                  attributes->CanDashOnAir(),     attributes->CanDashReverse(),
                  attributes->CanTeleport(),      attributes->CanReverseTeleport(),
                  attributes->CanTeleportOnAir(), attributes->CanClimb()};
        EXPECT_TRUE(got == c.expected);
        // Stops here on a wrong size, as the next check indexes the third jump.
        ASSERT_EQ(attributes->JumpSpeed.size(), c.jumps);
        if (c.jumps == 3) {
            // The authored speeds are 10 and 8, and the added jump follows with 6.
            EXPECT_EQ(attributes->JumpSpeed[2], 6);
        }
        // Neither flags, items nor permissions touch these two, so they read the same in every
        // case.
        EXPECT_EQ(attributes->FlyEnergyRate(), 2);
        EXPECT_EQ(attributes->AttributeSP(), 2);
    }
}

TEST_F(ControllerAttributesTest, FactorsAreReplacedByTypeAndReadByPosition) {
    attributes->movementSpeed = 1;
    // An empty list does not mean "no change": every stored factor reads 0 afterwards.
    attributes->OverrideAttribute(std::vector<AttributeFactor>{});
    for (const auto& f : attributes->attributeData) EXPECT_EQ(f.value, 0);

    // Each entry overwrites the factor of its own type. Speed is given twice and ends at 5, not 4
    // or 9, and the type 42, which matches none, is passed over.
    attributes->OverrideAttribute({{AttributeType::Power, 3},
                                   {AttributeType::Speed, 4},
                                   {AttributeType::Speed, 5},  // the later wins
                                   {AttributeType::ComboSpeed, 2.5f},
                                   {AttributeType::FlySpeed, 9},
                                   {static_cast<AttributeType>(42), 7}});
    EXPECT_EQ(attributes->AttributePower(), 3);
    EXPECT_EQ(attributes->AttributeSpeed(), 5);
    EXPECT_EQ(attributes->AttributeCombatSpeed(), 2.5f);
    EXPECT_EQ(attributes->attributeData[6].value, 9);
    // The flight numbers and the walking speed are their own.
    EXPECT_EQ(attributes->FlySpeed, 2);
    EXPECT_EQ(attributes->FlyEnergyRate(), 0);
    EXPECT_EQ(attributes->MovementSpeed(), 1);

    attributes->OnDash(true);
    EXPECT_FLOAT_EQ(attributes->MovementSpeed(), 9);
    // Entering combat replaces the walking speed with the combo factor, even though the dash was
    // never ended.
    attributes->OnCombat(true);
    EXPECT_EQ(attributes->MovementSpeed(), 2.5f);
    attributes->IncreaseSpeed(2);
    // 10 is twice the speed factor 5, not twice the combat speed 2.5, so the increase does not
    // build on the current value.
    EXPECT_EQ(attributes->MovementSpeed(), 10);
    attributes->OnCombat(false);
    // Leaving combat goes back to the plain speed factor; neither the dash nor the increase comes
    // back.
    EXPECT_EQ(attributes->MovementSpeed(), 5);

    // Positions, not types: an authored list in another order reads by place.
    attributes->attributeData = {{AttributeType::Speed, 1}, {AttributeType::Power, 2}};
    // The power getter reads position 0, so it returns 1 although the entry there is typed Speed.
    EXPECT_EQ(attributes->AttributePower(), 1);
    EXPECT_EQ(attributes->AttributeSpeed(), 0);  // position 4 is missing: read as 0
}

TEST_F(ControllerAttributesTest, AttributeTextsFromTheServer) {
    // This overload takes a bare list of factors, while ConfigureAttribute below takes a whole
    // attribute record. Type 5 ends up as the speed and type 3 as the energy.
    attributes->OverrideAttribute(std::string(R"([{"Type": 5, "value": 3.5}])"));
    EXPECT_EQ(attributes->MovementSpeed(), 3.5f);
    attributes->ConfigureAttribute(std::string(
        R"({"attributeData": [{"Type": 5, "value": 4}, {"Type": 3, "value": 1.5}], "jumpData": [7], "canFly": true})"));
    EXPECT_EQ(attributes->MovementSpeed(), 4);
    EXPECT_EQ(attributes->AttributeEnergy(), 1.5f);
    EXPECT_TRUE(attributes->CanFly());
    // One authored jump stays one, as the text does not permit the extra jump.
    EXPECT_EQ(attributes->JumpSpeed, std::vector<float>{7});

    // Text that does not parse changes nothing.
    for (const char* bad : {"", "{", R"([{"Type": "fast"}])", R"({"jumpData": 3})"}) {
        SCOPED_TRACE(bad);
        attributes->OverrideAttribute(std::string(bad));
        attributes->ConfigureAttribute(std::string(bad));
        EXPECT_EQ(attributes->AttributeSpeed(), 4);
        EXPECT_TRUE(attributes->CanFly());
    }
}

TEST_F(ControllerAttributesTest, RaceAlignmentAndUpgrades) {
    // The list holds the upgrades by type; a type left out of it, such as Speed, has no upgrade
    // and gives null.
    attributes->Configure(&race, {{AttributeType::Power, 2}, {AttributeType::Energy, 1}}, 2);
    EXPECT_EQ(attributes->RaceObject(), &race);
    EXPECT_EQ(attributes->Alignment(), Transformation::Malignant);
    ASSERT_NE(attributes->GetUpgrade(AttributeType::Energy), nullptr);
    EXPECT_EQ(attributes->GetUpgrade(AttributeType::Energy)->CurrentUpgrade(), 1);
    EXPECT_EQ(attributes->GetUpgrade(AttributeType::Speed), nullptr);

    attributes->Configure(&race, {}, 9);
    // No alignment has id 9, so the property is null while Alignment still answers Good. Code that
    // wants the property itself must check for null.
    EXPECT_EQ(attributes->AlignmentProperty(), nullptr);
    EXPECT_EQ(attributes->Alignment(), Transformation::Good);
    // An unknown race from the spawn values leaves a usable fighter.
    attributes->Configure(nullptr, {}, 1);
    EXPECT_EQ(attributes->Alignment(), Transformation::Good);
    // Without a race there is no technique table to resolve against, so even the known technique 1
    // gives no record.
    attributes->ConfigureTechnique({LocalTechniqueData(0, 1, {1})});
    EXPECT_TRUE(attributes->TechniqueData().empty());
}

TEST_F(ControllerAttributesTest, EquippedTechniquesAsRunTimeRecords) {
    attributes->Configure(&race, {}, 1);
    // The arguments are the slot, the technique id and the colour numbers.
    std::vector<LocalTechniqueData> list = {LocalTechniqueData(0, 1, {2, 3}),
                                            LocalTechniqueData(1, 2, {}),
                                            LocalTechniqueData(2, 77, {1})};
    list[1].helperId = 4;
    attributes->ConfigureTechnique(list);
    attributes->ConfigureTechnique(list);
    // Rebuilt, not appended; the unknown technique 77 is stored but has no run-time record.
    ASSERT_EQ(attributes->TechniqueData().size(), 2u);
    EXPECT_EQ(attributes->LocalTechniqueData().size(), 3u);
    const TechniqueCustomObject* first = attributes->GetTechnique(1);
    ASSERT_NE(first, nullptr);
    // The alternative is the first colour number, here 2 of {2, 3}, while the colour entries hold
    // both, looked up in the palette.
    EXPECT_EQ(first->alternative, 2);
    ASSERT_EQ(first->colorObject.size(), 2u);
    EXPECT_EQ(first->colorObject[1].id, 3);
    const TechniqueCustomObject* second = attributes->GetTechniqueBySlot(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->alternative, 0);  // no colours
    // Two settings, as the race's table gives technique 2; this shows the record was resolved by
    // id and not by slot.
    EXPECT_EQ(second->Settings().size(), 2u);
    EXPECT_EQ(second->HelperId(), 4);
    EXPECT_EQ(attributes->GetTechnique(77), nullptr);
    // Looked up by slot, unlike GetTechnique just above, which goes by id.
    EXPECT_EQ(attributes->GetLocalTechnique(2)->Id, 77);

    attributes->InsertTechnique(LocalTechniqueData(4, 53, {7, 3}));
    ASSERT_NE(attributes->GetTechniqueBySlot(4), nullptr);
    // Colour 7 is outside the palette: left out of the entries, kept as the alternative.
    EXPECT_EQ(attributes->GetTechniqueBySlot(4)->colorObject.size(), 1u);
    EXPECT_EQ(attributes->GetTechniqueBySlot(4)->alternative, 7);

    // Slot 0 already holds technique 1. A single removal must still leave the slot empty in both
    // lists, with no older entry showing through.
    attributes->InsertTechnique(LocalTechniqueData(0, 2, {1}));
    attributes->RemoveTechnique(0);
    EXPECT_EQ(attributes->GetTechniqueBySlot(0), nullptr);
    EXPECT_EQ(attributes->GetLocalTechnique(0), nullptr);
    attributes->OverrideTechnique(LocalTechniqueData(1, 1, {0}));
    EXPECT_EQ(attributes->GetTechniqueBySlot(1)->TechniqueId(), 1);
    // Slots 1 and 4 remain: slot 0 was removed, and the override put technique 1 in place of
    // technique 2 without adding a record.
    EXPECT_EQ(attributes->TechniqueData().size(), 2u);

    attributes->OverrideTechniqueColor(3);
    EXPECT_TRUE(attributes->IsOverrideTechniqueColor());
    for (const auto& t : attributes->TechniqueData()) EXPECT_EQ(t.alternative, 3);
    // The list form goes by position and clears the flag. It has one entry, so only the first
    // record changes.
    attributes->OverrideTechniqueColor(std::vector<TechniqueData>{{{1, 2}}});
    EXPECT_FALSE(attributes->IsOverrideTechniqueColor());
    EXPECT_EQ(attributes->TechniqueData()[0].colorData, (std::vector<int>{1, 2}));
    // {0} is what slot 1 was given, so the override moved that slot behind slot 4, and the single
    // colour 3 set before changed only the alternative, not the colour list.
    EXPECT_EQ(attributes->TechniqueData()[1].colorData, (std::vector<int>{0}));
}

// The charge inventory is keyed by slot and kept beside the technique lists; removing a slot's
// charge removes its technique too.
TEST_F(ControllerAttributesTest, PerMatchTechniqueCharges) {
    attributes->Configure(&race, {}, 1);
    attributes->ConfigureTechnique({LocalTechniqueData(0, 1, {0}), LocalTechniqueData(1, 2, {0})});
    attributes->RegisterTechniqueOnInventory(1, 1);
    attributes->RegisterTechniqueOnInventory(1, 5);  // already there: kept as it was
    // Registered in the opposite order to the techniques: slot 1 is at position 0 here but at
    // position 1 there, so mixing up slot and position would show.
    attributes->RegisterTechniqueOnInventory(0, 3);
    EXPECT_FALSE(attributes->ReduceTechniqueAmount(9));
    // True means that this use took the last charge: slot 1 had 1 and drops to 0. An unregistered
    // slot such as 9 gives false.
    EXPECT_TRUE(attributes->ReduceTechniqueAmount(1));
    EXPECT_EQ(attributes->techniqueInventory[0].amount, 0);
    // False although slot 0 has charges, because taking one from 3 does not reach 0.
    EXPECT_FALSE(attributes->ReduceTechniqueAmount(0));

    // Slot 1's charge and technique go together, whatever their positions.
    attributes->RemoveTechniqueFromInventory(1);
    ASSERT_EQ(attributes->techniqueInventory.size(), 1u);
    EXPECT_EQ(attributes->techniqueInventory[0].techniqueIndex, 0);
    EXPECT_EQ(attributes->GetLocalTechnique(1), nullptr);
    EXPECT_EQ(attributes->GetTechniqueBySlot(1), nullptr);
    EXPECT_NE(attributes->GetTechniqueBySlot(0), nullptr);
    // An unregistered slot removes nothing.
    attributes->RemoveTechniqueFromInventory(9);
    EXPECT_EQ(attributes->techniqueInventory.size(), 1u);
}

}  // namespace
