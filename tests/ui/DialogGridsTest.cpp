/*
 * Fills the open dialog with toggles, sliders, steppers, scores, grids and groups, and checks what
 * each shows and reports. A test describes an element in a settings object, requests it from the
 * dialog, runs a frame and then presses it through the UI. Records passed in are shared with the
 * caller: the dialog writes the built button into them, and a reset can change them.
 * ClearFlexibleData resets the elements without destroying them, so the tests go on reading them
 * afterwards to see what was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/SpriteMetrics.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FlexibleButtonSettings.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleGroups.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleNumeral.h"
#include "ui/FlexibleScore.h"
#include "ui/FlexibleSlider.h"
#include "ui/FlexibleToggle.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::DialogTest;

namespace {

// The shared dialog, open, for screens building their own content.
class DialogElementTest : public DialogTest {
protected:
    // The opening animation is run to its end before a test body starts, so elements are requested
    // and pressed in a dialog at rest.
    DialogElementTest() {
        dialog = Dialog();
        dialog->ExternalOpen(nullptr);
        Animate();
    }
    FlexibleWindow* dialog = nullptr;
};

TEST_F(DialogElementTest, ToggleAndSliderReportWhatThePlayerChose) {
    // The callbacks write to this list by reference, so its order is the order in which the
    // player's changes were reported.
    std::vector<std::string> seen;
    auto* toggle = dialog->RequestElement<FlexibleToggle>(
        ToggleSettings("Vibrate", true, [&](bool on) { seen.push_back(on ? "on" : "off"); }));
    auto* slider =
        dialog->RequestElement<FlexibleSlider>(FlexibleSliderSettings("Music", 0.25f, [&](float v) {
            // The text form of 0.75 is "0.750000"; the first four characters are enough.
            seen.push_back("music " + std::to_string(v).substr(0, 4));
        }));
    engine().Tick();
    EXPECT_TRUE(toggle->toggle->IsOn());
    EXPECT_TRUE(seen.empty()) << "showing the requested state reports nothing";
    // The toggle was requested as on, so one press turns it off.
    ASSERT_TRUE(UI::Click(toggle->toggle->gameObject));
    ASSERT_TRUE(UI::SetSlider(slider->sliderComponent->gameObject, 0.75f));
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "music 0.75"}));
    // A reset slider keeps its label and value; a reset toggle forgets its request.
    dialog->ClearFlexibleData();
    EXPECT_EQ(slider->text->text, "Music");
    EXPECT_EQ(toggle->tittle_text->text, "");
    // Triggering the toggle after the reset must not reach the old callback, so the list keeps its
    // two entries.
    toggle->OnTriggerToggle();
    EXPECT_EQ(seen.size(), 2u);
}

// Button 0 is the increase and button 1 the decrease. In a stepper the text the callback writes
// into the value is what gets shown. A mode calls its owner too but leaves its text alone until
// UpdateNumerical is called.
TEST_F(DialogElementTest, AStepperShowsWhatItsOwnerWritesAndAModeWaitsForItsOwner) {
    int players = 2;
    auto* stepper = dialog->RequestElement<FlexibleNumeral>(
        FlexibleNumeralSettings("Players", "2", [&](bool up, Ref<std::string>& value) {
            // The callback owns the number and the element knows just its text, so limits and
            // wording are up to the owner.
            players += up ? 1 : -1;
            value.Value = std::to_string(players);
        }));
    auto* mode = dialog->RequestElement<FlexibleMode>(FlexibleNumeralSettings(
        "Mode", "Beginners", [&](bool, Ref<std::string>& value) { value.Value = "ignored"; }));
    engine().Tick();
    EXPECT_FALSE(stepper->buttons[0]->interactable) << "the owner enables the increase";
    EXPECT_TRUE(mode->buttons[0]->interactable);
    ASSERT_TRUE(UI::Click(stepper->buttons[1]->gameObject));
    EXPECT_EQ(stepper->value_text->text, "1");
    // The increase starts out disabled, so without this call the next press would find nothing to
    // press.
    stepper->EnableIncreaseButton(true);
    ASSERT_TRUE(UI::Click(stepper->buttons[0]->gameObject));
    EXPECT_EQ(stepper->value_text->text, "2");
    // The callback writes "ignored", and the shown text must still be the old one.
    ASSERT_TRUE(UI::Click(mode->buttons[0]->gameObject));
    EXPECT_EQ(mode->value_text->text, "Beginners");
    mode->UpdateNumerical("Advanced");
    EXPECT_EQ(mode->value_text->text, "Advanced");
    // Without an owner the stepper's value empties.
    stepper->settings.OnClick = nullptr;
    stepper->OnClick(true);
    EXPECT_EQ(stepper->value_text->text, "");
}

TEST_F(DialogElementTest, TheScoreShowsTheShareOfKillsAndAMatchWithoutEitherShowsNone) {
    struct Case {
        int kills, deaths;
        const char* percent;
        float fill;
    };
    // The share is kills / (kills + deaths), written with at most two decimals and no trailing
    // zeros: 2 / 3 gives 66.67% and 1 / 2 gives 50%. With neither kills nor deaths the divisor
    // would be zero, and the result has to be 0% and an empty graphic.
    const Case cases[] = {{2, 1, "66.67%", 2.f / 3},
                          {1, 1, "50%", 0.5f},
                          {0, 0, "0%", 0},
                          {0, 3, "0%", 0},
                          {5, 0, "100%", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        GameOverData result;
        result.kill = c.kills;
        result.death = c.deaths;
        result.score = 120;
        auto* score = dialog->RequestElement<FlexibleScore>(result);
        EXPECT_EQ(score->percent_text->text, c.percent);
        EXPECT_NEAR(score->percent_graphic->FillAmount(), c.fill, 1e-5);
        // Compared with its colour tag, while the score below is compared with the tags taken out.
        EXPECT_EQ(score->kill_text->text,
                  "Kill <color=#FFD11B>" + std::to_string(c.kills) + "</color>");
        EXPECT_EQ(score->score_text->PlainText(), "Score 120");
        dialog->ClearFlexibleData();
    }
}

// Follows a record from the request to the press. The request takes the cell width first and then
// the number of columns; the image grid further down takes them the other way round.
TEST_F(DialogElementTest, AButtonGridLaysOutItsCellsAndHandsEachPressItsRecord) {
    FlexibleGridSettings request(100, 2);
    std::vector<std::string> pressed;
    std::vector<GridButtonRecord> records;
    for (int i = 0; i < 4; ++i)
        records.push_back(std::make_shared<FlexibleButtonSettings<FlexibleGridButton>>(
            "Option " + std::to_string(i), "",
            [&](FlexibleButtonSettings<FlexibleGridButton>& record) {
                // The callback gets the record it belongs to, so one lambda serves all four
                // buttons and can reach its own button through Component.
                pressed.push_back(record.tittle);
                record.Component->EnableButton(false);
            }));
    // A record without an action still gets its cell, but the last check shows that its button
    // can't be pressed.
    records[3]->OnCallback = nullptr;
    request.Insert(records);
    request.OverrideTextSettings(TextSettings(TextAlignment::Center, 12, Color::Black()));
    auto* grid =
        dialog->RequestElement<FlexibleGrid, FlexibleGridSettings, FlexibleGridButton>(request);
    ASSERT_NE(grid, nullptr);
    // Configure and a frame must come before positions are read, since the cells are placed by the
    // layout.
    dialog->Configure(275);
    engine().Tick();
    EXPECT_EQ(grid->gridComponent->cellSize, (Vector2{100, 33.5f}));
    EXPECT_EQ(grid->elementData.size(), 4u);
    // Two rows of two cells.
    RectTransform* first = grid->GetElement(0)->RectTransform();
    RectTransform* fourth = grid->GetElement(3)->RectTransform();
    EXPECT_LT(fourth->WorldRect().y, first->WorldRect().y);
    EXPECT_GT(fourth->WorldRect().x, first->WorldRect().x);
    EXPECT_FLOAT_EQ(grid->GetElement(1)->tittle_text->fontSize, 12) << "the grid's own style";
    ASSERT_TRUE(UI::Click(grid->GetElement(1)->gameObject));
    EXPECT_EQ(pressed, std::vector<std::string>{"Option 1"});
    // The request has stored the built button in the caller's own record.
    EXPECT_EQ(records[1]->Component.Get(), grid->GetElement(1));
    // Switched off by the callback during the press.
    EXPECT_FALSE(grid->GetElement(1)->button_component->interactable);
    EXPECT_FALSE(UI::Click(grid->GetElement(3)->gameObject)) << "no action, not pressable";
}

// A reset reaches back into the caller's record and removes its image settings. Requesting the
// same settings again therefore gives a button without an icon, unless the image is set anew.
TEST_F(DialogElementTest, ResettingAGridButtonTakesTheIconOffItsRecord) {
    auto record =
        std::make_shared<FlexibleButtonSettings<FlexibleGridButton>>("Ability", "", [] {});
    record->ImageSettings = ImageSettings("abilities/dash", {20, 20});
    FlexibleGridSettings request(120, 1);
    request.Insert({record});
    auto* grid =
        dialog->RequestElement<FlexibleGrid, FlexibleGridSettings, FlexibleGridButton>(request);
    FlexibleGridButton* button = grid->GetElement(0);
    EXPECT_TRUE(button->icon_image->gameObject->ActiveSelf());
    EXPECT_EQ(button->icon_image->sprite.name, "abilities/dash");
    // Fades the icon so that the check for plain white below also proves that the reset restores
    // the alpha.
    button->SetIconAlpha(0.4f);
    dialog->ClearFlexibleData();
    EXPECT_FALSE(record->ImageSettings.has_value());
    EXPECT_FALSE(button->icon_image->gameObject->ActiveSelf());
    EXPECT_EQ(button->icon_image->color, Color::White());
    dialog->RequestElement<FlexibleGrid, FlexibleGridSettings, FlexibleGridButton>(request);
    EXPECT_FALSE(button->icon_image->gameObject->ActiveSelf());
}

TEST_F(DialogElementTest, AnImageGridTakesItsOverriddenCellSizeAndAppendsEveryImage) {
    // Two columns of cells 70 wide. Register appends, both for a list and for a single image, so
    // the two calls give 2 + 1 = 3 elements.
    FlexibleImageGridSettings request(2, 70);
    request.Register({FlexibleImageData("A", ""), FlexibleImageData("B", "")});
    request.Register(FlexibleImageData("C", ""));
    auto* grid = dialog->RequestElement<FlexibleImageGrid>(request);
    EXPECT_EQ(grid->elementData.size(), 3u);
    EXPECT_EQ(grid->gridComponent->cellSize, (Vector2{70, 60}));
    dialog->ClearFlexibleData();
    // The override replaces both the requested width of 70 and the usual height of 60. It is set
    // on the request, so it takes effect with the next RequestElement.
    request.OverrideCellSize = {60, 60};
    grid = dialog->RequestElement<FlexibleImageGrid>(request);
    EXPECT_EQ(grid->gridComponent->cellSize, (Vector2{60, 60}));
}

TEST_F(DialogElementTest, AGroupButtonIsSizedByItsSpritesProportionsOrItsFixedWidth) {
    // Sizes are looked up by sprite name, so this one has to be registered before a button asks
    // for it. The name "ui/no-size" in the last case is left unregistered on purpose.
    SpriteMetrics::Get().Register("ui/wide-button", {200, 40});
    struct Case {
        const char* name;
        bool horizontal;
        bool overrideSize;
        const char* sprite;
        float width;
        float height;
    };
    // The template's preferred size is 40 x 33.5; a button without a known sprite keeps it.
    const Case cases[] = {
        {"fixed width", true, true, "ui/wide-button", 40, 33.5f},
        {"by proportions", true, false, "ui/wide-button", 167.5f, 33.5f},
        {"a column by proportions", false, false, "ui/wide-button", 40, 6.7f},
        {"no size known", true, false, "ui/no-size", 40, 33.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexibleButtonGroupSettings request(33.5f, c.horizontal);
        auto record =
            std::make_shared<FlexibleButtonSettings<FlexibleButton>>(c.sprite, c.sprite, [] {});
        record->overrideSize = c.overrideSize;
        request.Insert(record);
        auto* group = dialog->RequestElement<FlexibleHorizontalGroup>(request);
        // The request fills in Component, so it can't be read any earlier.
        FlexibleButton* button = record->Component.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(button->layoutElement->preferredWidth, c.width, 1e-3);
        EXPECT_NEAR(button->layoutElement->preferredHeight, c.height, 1e-3);
        EXPECT_EQ(group->layoutElement->preferredHeight, 33.5f);
        dialog->ClearFlexibleData();
        // The next case starts from the template's size.
        button->layoutElement->preferredWidth = 40;
        button->layoutElement->preferredHeight = 33.5f;
    }
}

// Two kinds of state are covered: a button that switches itself off after its first press, and a
// group whose pivot was changed by an alignment and has to return to its usual place on reset.
TEST_F(DialogElementTest, AGroupButtonCanDisableItselfAndAGroupForgetsItsPivotOnReset) {
    int presses = 0;
    FlexibleButtonGroupSettings request(30, true);
    auto record =
        std::make_shared<FlexibleButtonSettings<FlexibleButton>>("Once", "", [&] { ++presses; });
    record->DisableOnClick = true;
    request.Insert(record);
    auto* group = dialog->RequestElement<FlexibleHorizontalGroup>(request);
    // Upper right puts the pivot at (1, 1) and marks it as overridden. The reset has to undo both,
    // or the next user of the group would inherit the alignment.
    group->AlignmentContent(UIAligment::UpperRight);
    RectTransform* content = group->scrollProperty.ScrollRect()->content.Get();
    EXPECT_EQ(content->pivot, (Vector2{1, 1}));
    engine().Tick();
    ASSERT_TRUE(UI::Click(record->Component->gameObject));
    // The second press finds the button disabled, so the click reports false and the count stays
    // at 1.
    EXPECT_FALSE(UI::Click(record->Component->gameObject));
    EXPECT_EQ(presses, 1);
    dialog->ClearFlexibleData();
    EXPECT_EQ(content->pivot, (Vector2{0, 0.5f}));
    EXPECT_FALSE(group->pivotOverrided);
}

TEST_F(DialogElementTest, TextAndToggleGroupsStackTheirEntries) {
    FlexibleTextGroupSettings texts;
    texts.Insert(FlexibleTextSettings("Wins 3"));
    texts.Insert(FlexibleTextSettings("Losses 1"));
    auto* textGroup = dialog->RequestElement<FlexibleTextGroup>(texts);
    FlexibleToggleGroupSettings toggles;
    // Starts as false, like the toggle, so it turns true only if the press reaches the callback
    // with the new state.
    bool music = false;
    toggles.Insert(ToggleSettings("Music", false, [&](bool on) { music = on; }));
    auto* toggleGroup = dialog->RequestElement<FlexibleToggleGroup>(toggles);
    // The group's height is read below, so the layout has to be run for the given width first.
    dialog->Configure(275);
    engine().Tick();
    ASSERT_EQ(textGroup->ElementData().size(), 2u);
    EXPECT_EQ(textGroup->ElementData()[1]->text->text, "Losses 1");
    EXPECT_GT(textGroup->RectTransform()->Height(), 20) << "the group grows with its texts";
    ASSERT_TRUE(UI::Click(toggleGroup->ElementData()[0]->toggle->gameObject));
    EXPECT_TRUE(music);
    dialog->ClearFlexibleData();
    // The entry is still in the group's list after the reset, but switched off. Code that walks
    // ElementData has to check Enabled as well.
    EXPECT_FALSE(textGroup->ElementData()[0]->Enabled());
}

}  // namespace
