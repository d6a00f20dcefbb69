/*
 * Drives buttons, input fields, toggles, sliders and scroll areas through simulated user input and
 * checks what they report. A test builds its controls under one canvas, subscribes to their
 * events, sends input through the UI functions and then compares state, return value and recorded
 * events. Input goes either to a named object or to a screen point, where the topmost control has
 * to be found first. The scroll tests add a viewport and a taller content to the same canvas, with
 * a scroll range that follows from the two heights.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class UiControlsTest : public EngineTest {
protected:
    UiControlsTest() {
        GameObject* object = GameObject::Create("Canvas");
        root = object->AddComponent<RectTransform>();
        canvas = object->AddComponent<Canvas>();
    }

    // Builds a control of type T on a new object, under the canvas root unless a parent is given.
    // The Image gives it a graphic that input at a screen point can hit; without it the pointer
    // tests would find nothing there. Controls made with the default placement lie on top of each
    // other at the centre, the newest uppermost.
    template <class T>
    T* Control(const char* name, Vector2 size = {100, 30}, RectTransform* parent = nullptr) {
        RectTransform* rect = RectTransform::Create(name, parent ? parent : root);
        rect->sizeDelta = size;
        rect->gameObject->AddComponent<Image>();
        return rect->gameObject->AddComponent<T>();
    }

    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    // Shared by the handlers of one test; tests clear it between phases so that each comparison
    // covers one phase only.
    std::vector<std::string> log;
};

TEST_F(UiControlsTest, ButtonClicksOnlyWhenShownAndInteractable) {
    auto* button = Control<Button>("Button");
    RectTransform* label = RectTransform::Create("Label", button->GetComponent<RectTransform>());
    label->gameObject->AddComponent<Text>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    EXPECT_TRUE(UI::Click(button->gameObject));
    // A click on the label reaches the button it belongs to.
    EXPECT_TRUE(UI::Click(label->gameObject));
    EXPECT_EQ(clicks, 2);

    // Three conditions block a click: not interactable, hidden through a parent, and switched off.
    // Each is undone before the next is tried, so a refusal has a single cause.
    button->interactable = false;
    EXPECT_FALSE(UI::Click(button->gameObject));
    button->interactable = true;
    root->gameObject->SetActive(false);
    EXPECT_FALSE(UI::Click(button->gameObject));
    root->gameObject->SetActive(true);
    button->SetEnabled(false);
    EXPECT_FALSE(UI::Click(button->gameObject));
    EXPECT_EQ(clicks, 2);
    // A null target is answered with false.
    EXPECT_FALSE(UI::Click(static_cast<GameObject*>(nullptr)));
}

TEST_F(UiControlsTest, HoldControlsGetSeparatePressAndRelease) {
    auto* button = Control<Button>("Hold");
    button->onPointerDown.Add([&] { log.push_back("down"); });
    button->onPointerUp.Add([&] { log.push_back("up"); });
    button->onClick.Add([&] { log.push_back("click"); });
    EXPECT_TRUE(UI::Press(button->gameObject));
    EXPECT_TRUE(button->IsPressed());
    // Holding for a while raises nothing more; the click waits for the release.
    engine().RunFor(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    EXPECT_TRUE(UI::Release(button->gameObject));
    // The order matters to handlers: the release is reported before the click.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));

    // Released elsewhere: the hold ends without a click.
    auto* other = Control<Button>("Other");
    log.clear();
    UI::Press(button->gameObject);
    UI::Release(other->gameObject);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    // The release over the other button already ended the hold, so nothing is left to release
    // here.
    EXPECT_FALSE(UI::Release(button->gameObject));
}

TEST_F(UiControlsTest, ClickAtAScreenPointReachesTheTopmostControl) {
    auto* below = Control<Button>("Below");
    auto* above = Control<Button>("Above");
    int belowClicks = 0, aboveClicks = 0;
    below->onClick.Add([&] { ++belowClicks; });
    above->onClick.Add([&] { ++aboveClicks; });
    // Both buttons share this point. The later sibling lies on top and takes the click alone; the
    // one beneath is not told.
    Vector2 centre = UI::ScreenPoint(below->gameObject);
    EXPECT_TRUE(UI::ClickAt(centre));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // The buttons are 100 by 30 at the middle of the screen, so a point near its corner hits
    // neither.
    EXPECT_FALSE(UI::ClickAt({1, 1}));
}

TEST_F(UiControlsTest, InputFieldCountsItsLimitInUtf16UnitsAndRefusesACharacterThatDoesNotFit) {
    auto* field = Control<InputField>("Field");
    std::vector<std::string> changes;
    field->onValueChanged.Add([&](const std::string& text) { changes.push_back(text); });
    field->characterLimit = 3;
    // The emoji needs two UTF-16 units and two remain after "a": it fits; "b" then does not.
    EXPECT_TRUE(UI::Type(field->gameObject,
                         "a\xF0\x9F\x98\x80"
                         "b"));
    // The literal typed above is split before the last letter because b is a hex digit and would
    // otherwise be read as part of the \x80 escape.
    EXPECT_EQ(field->GetText(), "a\xF0\x9F\x98\x80");
    // One change for "a" and one for the emoji; the refused "b" reports none.
    EXPECT_EQ(changes.size(), 2u);
    field->SetText("");
    // After "ab" one unit is left and the emoji needs two, so it is refused whole and never cut
    // into half a character.
    UI::Type(field->gameObject, "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(field->GetText(), "ab");
    // Setting the text keeps the limit too; multi-byte letters count one unit each.
    field->SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->GetText(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // Backspace removes a whole character.
    UI::Type(field->gameObject, "\b");
    EXPECT_EQ(field->GetText(), "\xC3\xA9\xC3\xA9");
}

TEST_F(UiControlsTest, InputFieldContentTypesFilterWhatIsTyped) {
    using Type = InputField::ContentType;
    struct Case {
        Type type;
        const char* typed;
        const char* kept;
    };
    // The filters look at what is already in the field, not just at the single character. A minus
    // counts only at the front, so "-12a-3" keeps the first and loses the second. A decimal keeps
    // one separator, so in "1.2.3,4" the second dot and the comma go. A name loses its leading
    // space and the second of two spaces in a row. An address keeps one @ and one of two
    // neighbouring dots. Alphanumeric drops the accented letter too.
    const Case cases[] = {
        {Type::Standard, "Hi <b>you</b>", "Hi <b>you</b>"},
        {Type::IntegerNumber, "-12a-3", "-123"},
        {Type::DecimalNumber, "1.2.3,4", "1.234"},
        {Type::Alphanumeric, "ab_1 \xC3\xA9Z", "ab1Z"},
        {Type::Pin, "12a3", "123"},
        {Type::Name, " Ana  Maria'", "Ana Maria'"},
        {Type::EmailAddress, "a@b@c..d", "a@bc.d"},
    };
    for (const Case& c : cases) {
        // A new field for each case, so that no text from the case before influences the filter.
        auto* field = Control<InputField>("Field");
        field->contentType = c.type;
        UI::Type(field->gameObject, c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << static_cast<int>(c.type);
    }
}

TEST_F(UiControlsTest, InputFieldReportsEveryChangeAndTheEndOfEditing) {
    auto* field = Control<InputField>("Field");
    RectTransform* label = RectTransform::Create("Text", field->GetComponent<RectTransform>());
    field->textComponent = label->gameObject->AddComponent<Text>();
    field->onValueChanged.Add([&](const std::string& t) { log.push_back("change " + t); });
    field->onEndEdit.Add([&](const std::string& t) { log.push_back("end " + t); });
    field->onSubmit.Add([&](const std::string& t) { log.push_back("submit " + t); });

    // Characters arrive one at a time, and each accepted one raises a change that carries the
    // whole text so far.
    UI::Type(field->gameObject, "<b>");
    EXPECT_TRUE(field->IsFocused());
    // What the player typed shows as typed.
    EXPECT_EQ(field->textComponent->PlainText(), "<b>");
    EXPECT_TRUE(UI::Deselect(field->gameObject));
    EXPECT_FALSE(field->IsFocused());
    // Losing the focus ends the editing but does not submit, so there is no submit entry here.
    EXPECT_EQ(log, (std::vector<std::string>{"change <", "change <b", "change <b>", "end <b>"}));

    log.clear();
    // Typing goes on at the end of the kept text, which is why the entries start with "<b>".
    UI::Type(field->gameObject, "!\nx");
    // Return confirms a one-line field; what follows is not typed into it.
    EXPECT_EQ(log, (std::vector<std::string>{"change <b>!", "end <b>!", "submit <b>!"}));
    EXPECT_EQ(field->GetText(), "<b>!");

    field->interactable = false;
    EXPECT_FALSE(UI::Type(field->gameObject, "z"));
}

TEST_F(UiControlsTest, ToggleFlipsOnClickAndSliderReportsValueAndRelease) {
    auto* toggle = Control<Toggle>("Toggle");
    std::vector<bool> states;
    toggle->onValueChanged.Add([&](bool on) { states.push_back(on); });
    UI::Click(toggle->gameObject);
    UI::Click(toggle->gameObject);
    // The first click reports false, so a new toggle starts out on.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(states.size(), 2u);

    auto* slider = Control<Slider>("Slider", {200, 20});
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> values, released;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    slider->onRelease.Add([&](float v) { released.push_back(v); });
    // Acts like a complete gesture: one change of the value and one release carrying the final
    // value.
    EXPECT_TRUE(UI::SetSlider(slider->gameObject, 2.5f));
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_NEAR(released[0], 2.5f, 1e-4);
    EXPECT_EQ(values.size(), 1u);
    // Dragging past the end clamps.
    UI::Drag(slider->gameObject, {500, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    slider->wholeNumbers = true;
    // Whole numbers round to the nearest, 3.6 to 4, instead of cutting off the fraction.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 4);
}

// The live pointer of a mouse or finger, as the window feeds it.
TEST_F(UiControlsTest, ThePointerClicksOnlyWhenReleasedOverWhatItPressedAndDragsSliders) {
    auto* button = Control<Button>("Button");
    // Moved left so that it covers -250 to -150 from the centre and stays clear of the slider
    // created later, which covers -100 to 100.
    button->GetComponent<RectTransform>()->anchoredPosition = {-200, 0};
    int clicks = 0, ups = 0;
    button->onClick.Add([&] { ++clicks; });
    button->onPointerUp.Add([&] { ++ups; });
    engine().Tick();
    Vector2 at = UI::ScreenPoint(button->gameObject);
    EXPECT_TRUE(UI::PointerDown(at));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(UI::PointerUp(at));
    EXPECT_EQ(clicks, 1);
    // Pressed, moved off and let go elsewhere: released, no click.
    EXPECT_TRUE(UI::PointerDown(at));
    UI::PointerMove(at + Vector2{400, 0});
    // The release counts as handled because a press was pending, although the pointer is no longer
    // over the button.
    EXPECT_TRUE(UI::PointerUp(at + Vector2{400, 0}));
    EXPECT_EQ(clicks, 1);
    // One for each of the two releases, so a handler that stops a hold can rely on it even when no
    // click follows.
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(button->IsPressed());
    // Nothing there, or nothing pressed.
    EXPECT_FALSE(UI::PointerDown({5, 5}));
    EXPECT_FALSE(UI::PointerUp({5, 5}));
    button->interactable = false;
    UI::PointerDown(at);
    UI::PointerUp(at);
    EXPECT_EQ(clicks, 1);

    auto* slider = Control<Slider>("Slider", {200, 20});
    slider->maxValue = 10;
    std::vector<float> released;
    slider->onRelease.Add([&](float v) { released.push_back(v); });
    engine().Tick();
    Rect area = slider->GetComponent<RectTransform>()->WorldRect();
    // Pressing the track moves the value at once: 20% of the range 0 to 10 is 2.
    EXPECT_TRUE(UI::PointerDown({area.x + area.width * 0.2f, area.Center().y}));
    EXPECT_NEAR(slider->Value(), 2, 1e-3);
    // Within the drag threshold nothing follows; past it the value does.
    UI::PointerMove({area.x + area.width * 0.2f + 2, area.Center().y});
    EXPECT_NEAR(slider->Value(), 2, 1e-3);
    UI::PointerMove({area.x + area.width * 0.75f, area.Center().y});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-3);
    UI::PointerUp({area.x + area.width * 0.75f, area.Center().y});
    // The whole press, drag and let go counts as one release, with the value where it ended.
    ASSERT_EQ(released.size(), 1u);
    EXPECT_NEAR(released[0], 7.5f, 1e-3);
}

class ScrollRectTest : public UiControlsTest {
protected:
    // A view 100 high shows a content 400 high. The content's anchors and pivot are at the top
    // edge, so anchoredPosition.y is the distance scrolled down and runs from 0 to 400 - 100 =
    // 300. Its width follows the viewport because the anchors span it and sizeDelta.x is 0.
    ScrollRectTest() {
        RectTransform* area = RectTransform::Create("Scroll", root);
        area->sizeDelta = {100, 100};
        scroll = area->gameObject->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        RectTransform* viewport = RectTransform::Create("Viewport", area);
        viewport->Stretch();
        viewport->gameObject->AddComponent<Image>();
        content = RectTransform::Create("Content", viewport);
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 400};
        scroll->viewport = viewport;
        scroll->content = content;
        // Only y is kept, since horizontal scrolling is off.
        scroll->onValueChanged.Add([&](Vector2 p) { positions.push_back(p.y); });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, NormalisedPositionIsOneAtTheTopAndSettingItMovesTheContentAndReports) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    // The normalised position runs against anchoredPosition.y: 1 is the top at 0, 0 is the bottom
    // at 300, and 0.5 gives 150.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0], 0, 1e-4);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3);
    // Past the end is the end.
    scroll->SetVerticalNormalizedPosition(1.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
    // The report carries the limited position 1, not the 1.5 that was asked for.
    EXPECT_NEAR(positions.back(), 1, 1e-4);
}

TEST_F(ScrollRectTest, ContentMovedPastTheEndComesBackInTheNextFrame) {
    // Written directly and not through the scroll area, so only the next frame can notice it and
    // bring 4240 back to 300.
    content->anchoredPosition = {0, 4240};
    positions.clear();
    engine().Tick();
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0, 1e-4);
    // A content that shrinks below the view sticks to the top.
    content->sizeDelta = {0, 50};
    engine().Tick();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
}

TEST_F(ScrollRectTest, DragAndWheelMoveTheContentWithinItsEnds) {
    canvas->SetScaleFactor(2);
    engine().Tick();
    // A 60-pixel drag upwards is 30 canvas units at scale 2.
    EXPECT_TRUE(UI::Drag(scroll->gameObject, {0, 60}, 3));
    EXPECT_NEAR(content->anchoredPosition.y, 30, 1e-3);
    EXPECT_FALSE(positions.empty());
    // At scale 2 this is 1000 units, well past the range, so it ends at 300.
    UI::Drag(scroll->gameObject, {0, 2000});
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3);
    // The wheel away from the user scrolls back up.
    scroll->scrollSensitivity = 10;
    // Five steps at a sensitivity of 10 move 50 units, from 300 to 250. Unlike the drag, the wheel
    // distance is not divided by the canvas scale.
    EXPECT_TRUE(UI::Scroll(scroll->gameObject, {0, 5}));
    EXPECT_NEAR(content->anchoredPosition.y, 250, 1e-3);
    scroll->SetVelocity({0, -500});
    // Must cancel the velocity just set, or the next frame would carry the content away from 250.
    scroll->StopMovement();
    engine().Tick();
    EXPECT_NEAR(content->anchoredPosition.y, 250, 1e-3);
}

TEST_F(ScrollRectTest, ThePointerDragsTheContentAndTheWheelScrollsWhereItPoints) {
    engine().Tick();
    Vector2 at = UI::ScreenPoint(scroll->gameObject);
    ASSERT_TRUE(UI::PointerDown(at));
    // Three moves of 20 pixels at scale 1. The content ends at the full 60, so no distance is lost
    // when the drag begins.
    for (int i = 1; i <= 3; ++i) UI::PointerMove(at + Vector2{0, 20.f * i});
    UI::PointerUp(at + Vector2{0, 60});
    EXPECT_NEAR(content->anchoredPosition.y, 60, 1e-3);
    scroll->StopMovement();
    scroll->scrollSensitivity = 10;
    // Scrolls back 5 * 10 = 50 units, from 60 to 10. The area is found from the point, so a point
    // outside it returns false.
    EXPECT_TRUE(UI::ScrollAt(at, {0, 5}));
    EXPECT_NEAR(content->anchoredPosition.y, 10, 1e-3);
    EXPECT_FALSE(UI::ScrollAt({5, 5}, {0, 5}));
}

}  // namespace
