/*
 * Builds the small records that pass techniques from the inventory to a launch and reads every
 * argument back. Neighbouring constructor arguments often share a type, so the tests use differing
 * values to make a swapped pair fail. Default-built records are checked for their empty state, and
 * the callback records are fired to show which stored function runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "records/TechniqueCustomObject.h"
#include "techniques/TechniqueEvent.h"
#include "techniques/TechniqueInputCallback.h"
#include "techniques/UserTechniqueData.h"

using platform::Vector2;

namespace {

ColorObject Palette(int id) {
    ColorObject color;
    color.id = id;
    return color;
}

TEST(TechniqueRecordsTest, EquippedTechniqueKeepsItsArgumentsInOrder) {
    auto settings = std::make_shared<TechniqueSettings>();
    // Both steps share one settings object and differ in the flip flag, which shows that the step
    // order is kept.
    std::vector<Technique> steps = {Technique{true, settings}, Technique{false, settings}};
    // The palette ids and the colour data run 4 then 1, not ascending, so sorting either list
    // would be noticed.
    TechniqueCustomObject technique(steps, 3, 12, {Palette(4), Palette(1)}, {4, 1}, 2, -1);
    EXPECT_EQ(technique.TechniqueId(), 12);
    ASSERT_EQ(technique.Settings().size(), 2u);
    EXPECT_TRUE(technique.Settings()[0].FlipPlayer);
    EXPECT_EQ(technique.Settings()[1].Settings, settings);
    EXPECT_EQ(technique.alternative, 3);
    ASSERT_EQ(technique.colorObject.size(), 2u);
    EXPECT_EQ(technique.colorObject[0].id, 4);
    EXPECT_EQ(technique.colorData, (std::vector<int>{4, 1}));
    EXPECT_EQ(technique.SlotIndex(), 2);
    EXPECT_EQ(technique.HelperId(), -1) << "no helper equipped";
    // The override replaces the alternative given at construction, here 3.
    technique.OverrideColor(7);
    EXPECT_EQ(technique.alternative, 7);

    TechniqueCustomObject empty;
    EXPECT_TRUE(empty.Settings().empty() && empty.colorObject.empty() && empty.colorData.empty());
    EXPECT_EQ(empty.TechniqueId(), 0);
    EXPECT_EQ(empty.SlotIndex(), 0);
    // The default for no helper is -1, not 0, unlike the technique id and the slot.
    EXPECT_EQ(empty.HelperId(), -1);
}

TEST(TechniqueRecordsTest, LaunchRecordsKeepTheirArgumentsInOrder) {
    auto settings = std::make_shared<TechniqueSettings>();
    settings->techniqueRenderer.propertyData.resize(2);
    // Points into the vector, so the list must not be resized after this line. The second entry is
    // used to match property index 1.
    const TechniqueProperty* property = &settings->techniqueRenderer.propertyData[1];

    UserTechniqueData launch({1, 2}, settings, property, 1, 5, {0.5f, -1}, -1, 30, {Palette(2)});
    EXPECT_EQ(launch.InstantiatePos, (Vector2{1, 2}));
    EXPECT_EQ(launch.TechniqueSettings, settings);
    EXPECT_EQ(launch.Property, property);
    EXPECT_EQ(launch.PropertyIndex, 1);
    EXPECT_EQ(launch.ColorIndex, 5);
    EXPECT_EQ(launch.MoveDirection, (Vector2{0.5f, -1}));
    EXPECT_EQ(launch.Direction, -1);
    EXPECT_FLOAT_EQ(launch.rotateAngle, 30);
    ASSERT_EQ(launch.colorObject.size(), 1u);
    EXPECT_EQ(launch.colorObject[0].id, 2);
    UserTechniqueData blank;
    EXPECT_TRUE(!blank.Property && !blank.TechniqueSettings && blank.colorObject.empty());
    EXPECT_EQ(blank.Direction, 0);

    BaseTechniqueData wave(property, 1, {3, 4}, 1, 2);
    EXPECT_EQ(wave.Property, property);
    EXPECT_EQ(wave.TechniquePropertyIndex, 1);
    EXPECT_EQ(wave.Position, (Vector2{3, 4}));
    EXPECT_EQ(wave.Direction, 1);
    EXPECT_EQ(wave.ColorIndex, 2);

    TechniqueInstantiateParam param;
    param.overrideDirection = -1;
    MultipleTechniqueData multiple({5, 6}, &param, property, 1, 3);
    EXPECT_EQ(multiple.Position, (Vector2{5, 6}));
    // Compares addresses: the record refers to the caller's parameter and does not copy it, so the
    // parameter has to outlive the record.
    EXPECT_EQ(multiple.InstantiateParam, &param);
    EXPECT_EQ(multiple.TechniqueProperty, property);
    EXPECT_EQ(multiple.TechniquePropertyIndex, 1);
    EXPECT_EQ(multiple.ColorIndex, 3);
}

TEST(TechniqueRecordsTest, EventsAndInputCallbacks) {
    // Each callback adds a different power of ten, so the total tells which ones ran: 1, then 11,
    // then 211 once the repeated action has run twice.
    int fired = 0;
    TechniqueEvent release(5, [&] { ++fired; });
    EXPECT_EQ(release.techniqueId, 5);
    release.onEvent();
    EXPECT_EQ(fired, 1);

    TechniqueInputCallback callback({InputType::Jump_In, InputType::OnPointerUpTechnique},
                                    InputTechniqueCallback::TriggerCallback, [&] { fired += 10; });
    EXPECT_EQ(callback.InputType,
              (std::vector<InputType>{InputType::Jump_In, InputType::OnPointerUpTechnique}));
    EXPECT_EQ(callback.Type, InputTechniqueCallback::TriggerCallback);
    EXPECT_TRUE(callback.DeRegisterAfterTrigged);
    // The function given at construction is held in Event and not in the list, which is filled by
    // RegisterEvent alone.
    EXPECT_TRUE(callback.Events.empty());
    callback.Event();
    EXPECT_EQ(fired, 11);
    auto action = [&] { fired += 100; };
    callback.RegisterEvent(action);
    callback.RegisterEvent(action);
    ASSERT_EQ(callback.Events.size(), 2u) << "no duplicate check";
    for (auto& e : callback.Events) e();
    EXPECT_EQ(fired, 211);

    TechniqueInputCallback blank;
    EXPECT_TRUE(blank.InputType.empty());
    EXPECT_EQ(blank.Type, InputTechniqueCallback::None);
    // An empty function: calling it would throw, so code holding a blank callback has to test it
    // first.
    EXPECT_FALSE(blank.Event);
    EXPECT_TRUE(blank.DeRegisterAfterTrigged);

    GameplayTechniqueInventory uses(2, 3);
    EXPECT_EQ(uses.techniqueIndex, 2);
    EXPECT_EQ(uses.amount, 3);
}

}  // namespace
