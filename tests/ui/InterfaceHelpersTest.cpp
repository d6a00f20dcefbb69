/*
 * Tests small interface helpers one at a time, mostly on a canvas that the fixture creates after
 * loading the main scene. A typical test builds an object, adds the component, lets a frame pass,
 * then acts through simulated clicks, drags, touches or typing and reads the component's public
 * state. Frames matter here: input is reported first and takes effect in the next tick, and a
 * destroyed component is gone only after one. Tests that involve random numbers seed the generator
 * or check properties that hold for any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"
#include "platform/input/TouchScreenKeyboard.h"
#include "platform/tiles/Grid.h"
#include "platform/tiles/Tilemap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "ui/AmountComponent.h"
#include "ui/AndroidKeyboard.h"
#include "ui/ButtonConfiguration.h"
#include "ui/DragDrop.h"
#include "ui/DynamicButton.h"
#include "ui/InputFieldFix.h"
#include "ui/SimpleMovement.h"
#include "ui/Stats.h"
#include "ui/UITools.h"
#include "ui/UI_StatsRadarChart.h"
#include "ui/extension.h"
#include "world/InteractableAction.h"

using namespace platform;
using testing_support::GameTest;

namespace {

// The main scene (for the hub's timer) and a canvas to put widgets on.
class HelperTest : public GameTest {
protected:
    HelperTest() {
        LoadScene(kMainScene);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject->AddComponent<Canvas>();
    }
    RectTransform* canvas = nullptr;
};

TEST_F(HelperTest, ADraggedElementMovesByThePointerInCanvasUnitsAndReportsWhereItWasLeft) {
    // At scale factor 2, two screen units make one canvas unit, so the (40, -20) drag below moves
    // the handle by (20, -10). The end callback reports that same position.
    canvas->GetComponent<Canvas>()->SetScaleFactor(2);
    RectTransform* rect = RectTransform::Create("Handle", canvas);
    rect->gameObject->AddComponent<Image>();
    auto* drag = rect->gameObject->AddComponent<DragDrop>();
    drag->Configure(canvas->GetComponent<Canvas>());
    Vector2 left{};
    drag->OnEndDragEvent = [&](Vector2 at) { left = at; };
    engine().Tick();
    ASSERT_TRUE(UI::Drag(rect->gameObject, {40, -20}, 4));
    EXPECT_EQ(rect->anchoredPosition, (Vector2{20, -10}));
    EXPECT_EQ(left, (Vector2{20, -10}));
    drag->Enable(false);
    // The result of this drag is not checked, only that a disabled handle stays where the first
    // drag left it.
    UI::Drag(rect->gameObject, {40, 0});
    EXPECT_EQ(rect->anchoredPosition, (Vector2{20, -10}));
}

TEST_F(HelperTest, AnActionButtonTakesTheHotspotsActionAndIconAndClearsAway) {
    RectTransform* rect = RectTransform::Create("Action", canvas);
    auto* control = rect->gameObject->AddComponent<Button>();
    rect->gameObject->AddComponent<Image>();
    auto* skin = rect->gameObject->AddComponent<ButtonConfiguration>();
    skin->icon_image = RectTransform::Create("Icon", rect)->gameObject->AddComponent<Image>();
    auto* action = rect->gameObject->AddComponent<DynamicButton>();
    action->_configuration = skin;
    action->button = control;
    int talks = 0;
    InteractableAction talk;
    // The icon name and its size travel together in the action. Both must reach the skin's icon
    // image, which is a child object and not the button's own image.
    talk.icon.icon = "icons/preset-aiko";
    talk.icon.rectData.sizeDelta = {30, 30};
    talk.onClick = [&] { ++talks; };
    action->Configure(talk);
    engine().Tick();
    EXPECT_TRUE(action->Initialized);
    EXPECT_EQ(skin->icon_image->sprite.name, "icons/preset-aiko");
    EXPECT_EQ(skin->icon_image->Rect()->sizeDelta, (Vector2{30, 30}));
    // The click goes through the button control, so it shows that Configure connected the action's
    // callback to it.
    ASSERT_TRUE(UI::Click(rect->gameObject));
    EXPECT_EQ(talks, 1);
    // Clearing both hides the object and makes the control not interactable, so showing the object
    // again would not by itself bring back a working button.
    action->Clear();
    EXPECT_FALSE(rect->gameObject->ActiveSelf());
    EXPECT_FALSE(control->interactable);
}

TEST_F(HelperTest, TheAmountPickerNeverGoesBelowOneAndAlwaysTellsItsOwner) {
    // The picker is built from its resource template, since its buttons and text come with it
    // through _ui.
    GameObject* made = GameObject::Instantiate(*Resources::Load(AmountComponent::kTemplateName),
                                               &canvas->gameObject->transform);
    auto* amount = made->GetComponent<AmountComponent>();
    std::vector<bool> heard;
    // The flag is true for plus and false for minus. It tells the direction pressed, not whether
    // the amount changed.
    amount->onChangeValue = [&](bool up) { heard.push_back(up); };
    amount->Initialize();
    amount->ResetComponent();
    engine().Tick();
    GameObject* minus = amount->_ui.leftButton->gameObject;
    GameObject* plus = amount->_ui.rightButton->gameObject;
    EXPECT_FALSE(UI::Click(minus)) << "the minus button starts not interactable";
    // Calling the handler directly gets past the button that refuses clicks, so the lower bound is
    // tested in the handler itself. The amount stays 1, yet the owner is still told.
    amount->OnClick(false);
    EXPECT_EQ(amount->Amount, 1);
    EXPECT_FALSE(amount->_ui.leftButton->interactable);
    ASSERT_TRUE(UI::Click(plus));
    EXPECT_EQ(amount->Amount, 2);
    EXPECT_TRUE(amount->_ui.leftButton->interactable);
    EXPECT_EQ(amount->_ui.amount_text->text, "2");
    ASSERT_TRUE(UI::Click(minus));
    EXPECT_EQ(amount->Amount, 1);
    // The first false is the direct call that changed nothing, then come plus and minus. The
    // refused click at the start added no entry.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    amount->Enable(false);
    EXPECT_FALSE(made->ActiveSelf());
}

TEST_F(HelperTest, TheTextGuardRestoresAClearedTextButLetsItBeEmptiedOneCharacterAtATime) {
    RectTransform* rect = RectTransform::Create("Field", canvas);
    auto* field = rect->gameObject->AddComponent<InputField>();
    auto* fix = rect->gameObject->AddComponent<InputFieldFix>();
    engine().Tick();
    field->SetText("ab");
    // Going from two characters to none in one step counts as a clear and is undone. Below, "a" to
    // "" removes a single character and is let through.
    field->SetText("");
    EXPECT_EQ(field->GetText(), "ab");
    field->SetText("a");
    field->SetText("");
    EXPECT_EQ(field->GetText(), "");
    field->SetText("abc");
    // ResetInput is the way to empty a longer text in one step: three characters go at once and
    // the guard does not put them back.
    fix->ResetInput();
    EXPECT_EQ(field->GetText(), "");
    // Only the guard component is destroyed, so the field is still there to inspect. Its listener
    // must go too, or the field would keep calling into a destroyed object. The tick is needed
    // because destruction is completed at the end of the frame.
    GameObject::Destroy(fix);
    engine().Tick();
    EXPECT_TRUE(field->onValueChanged.Empty());
}

TEST_F(HelperTest, AlignmentsGiveTheirPivotsAndAValueOutsideGivesTheCorner) {
    // In a pivot, x runs from 0 at the left to 1 at the right, and y from 0 at the bottom to 1 at
    // the top.
    EXPECT_EQ(UITools::GetPosition(UIAligment::UpperCenter), (Vector2{0.5f, 1}));
    EXPECT_EQ(UITools::GetPosition(UIAligment::MiddleLeft), (Vector2{0, 0.5f}));
    EXPECT_EQ(UITools::GetPosition(UIAligment::BottomRight), (Vector2{1, 0}));
    EXPECT_EQ(UITools::GetPosition(static_cast<UIAligment>(42)), (Vector2{0, 0}));
}

TEST_F(HelperTest, AShuffleOfOneDrawsNothingAndAnyShuffleKeepsTheElements) {
    Random::InitState(7);
    float first = Random::Value();
    // Seeding again with 7 rewinds the sequence. If the shuffle of one element drew a number, the
    // next value would be the second of the sequence and differ from first.
    Random::InitState(7);
    std::vector<int> one{5};
    extension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(Random::Value(), first) << "no number was drawn";
    std::vector<int> many{1, 2, 3, 4, 5, 6};
    extension::Shuffle(many);
    // The shuffled order depends on the generator, so only the contents are compared, by sorting a
    // copy.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(HelperTest, TheRadarChartPlacesEachStatOnItsAxisAndRedrawsOnAChange) {
    RectTransform* rect = RectTransform::Create("Chart", canvas);
    auto* renderer = rect->gameObject->AddComponent<CanvasRenderer>();
    auto* chart = rect->gameObject->AddComponent<UI_StatsRadarChart>();
    chart->radarMeshCanvasRenderer = renderer;
    chart->radarTexture2D = "ui/grid-cell";
    struct Case {
        const char* name;
        int attack, defense, speed, range, rarity;
    };
    const Case cases[] = {{"all at the top", 20, 20, 20, 20, 20},
                          {"a companion", 12, 8, 14, 6, 10},
                          {"nothing", 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stats = std::make_shared<Stats>(c.attack, c.defense, c.speed, c.range, c.rarity);
        chart->SetStats(stats);
        const Mesh& mesh = renderer->GetMesh();
        // One centre vertex and five axis tips. This is an assertion because the checks below
        // index up to vertex 5. The count holds for zero stats too, where the tips fall onto the
        // centre.
        ASSERT_EQ(mesh.vertices.size(), 6u);
        // A fan around vertex 0, with a last triangle (0, 5, 1) that closes the ring back to the
        // first tip.
        EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}));
        EXPECT_EQ(mesh.uv[0], (Vector2{0, 0}));
        EXPECT_EQ(mesh.uv[3], (Vector2{1, 1}));
        // The order must match the constructor's arguments, since the index also picks the axis.
        // For the companion, attack 12 gives 145 x 12 / 20 = 87 straight up.
        const int values[] = {c.attack, c.defense, c.speed, c.range, c.rarity};
        for (int i = 0; i < 5; ++i) {
            // Attack straight up, then clockwise every 72 degrees, out to 145 x stat / 20.
            float angle = 72.f * i * Mathf::Deg2Rad;
            float r = 145.f * values[i] / 20;
            EXPECT_NEAR(mesh.vertices[i + 1].x, std::sin(angle) * r, 1e-3) << i;
            EXPECT_NEAR(mesh.vertices[i + 1].y, std::cos(angle) * r, 1e-3) << i;
        }
    }
    auto stats = std::make_shared<Stats>(10, 10, 10, 10, 10);
    chart->SetStats(stats);
    // The stats object is shared with the chart, so changing it is enough: the attack tip goes
    // from 72.5 to 145 with no second SetStats.
    stats->SetStatAmount(Stats::Type::Attack, 20);
    EXPECT_NEAR(renderer->GetMesh().vertices[1].y, 145, 1e-3);
    EXPECT_FLOAT_EQ(stats->GetStatStatusNormalized(Stats::Type::Speed), 0.5f);
    EXPECT_EQ(renderer->GetTexture().name, "ui/grid-cell");
}

TEST_F(HelperTest, TheWobbleWaitsWholeSecondsOfOneToThreeBetweenReverses) {
    Random::InitState(11);
    GameObject* object = GameObject::Create("Arrow");
    auto* rotate = object->AddComponent<SimpleRotate>();
    rotate->direction = {30, 20, 0};
    // The first frame starts the first wait, which LastWait then reports.
    engine().Tick();
    std::vector<int> waits;
    // Each check stands 0.1 s before the wait's end and the next 0.1 s after it.
    double lag = 0;
    for (int i = 0; i < 12; ++i) {
        int wait = rotate->LastWait();
        waits.push_back(wait);
        Vector3 before = rotate->direction;
        // The first round starts at the beginning of its wait. Later rounds start 0.1 s into
        // theirs, because the 0.2 s step below runs past the end, and lag takes that off. A wait
        // of 3 is then checked after 2.8 s more, at 2.9 s. Without lag the check would land on the
        // reverse itself.
        engine().RunFor(wait - 0.1 - lag);
        EXPECT_EQ(rotate->direction, before) << "no reverse before the wait ends";
        EXPECT_EQ(rotate->LastWait(), wait);
        engine().RunFor(0.2);
        lag = 0.1;
    }
    for (int wait : waits) {
        EXPECT_GE(wait, 1);
        EXPECT_LE(wait, 3);
    }
    // Reversing flips signs only, so after twelve waits the sizes of the turn are still those set
    // at the start.
    EXPECT_EQ(std::abs(rotate->direction.x), 30);
    EXPECT_EQ(std::abs(rotate->direction.y), 20);
}

TEST_F(HelperTest, TheTouchKeyboardHandsOverAFinishedTextAndNothingWhenDismissed) {
    struct Case {
        const char* name;
        bool finish;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {{"finished", true, {"gg"}}, {"dismissed", false, {}}};
    // Both rounds use the same bridge instance, so the second also shows that it can be opened
    // again after a finished text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AndroidKeyboard* bridge = AndroidKeyboard::Instance();
        std::vector<std::string> delivered;
        bridge->OpenKeyboard([&](const std::string& text) { delivered.push_back(text); });
        EXPECT_TRUE(bridge->IsChatOpened());
        engine().Tick();
        TouchScreenKeyboard& keyboard = TouchScreenKeyboard::Current();
        keyboard.Type("gg");
        engine().Tick();
        EXPECT_TRUE(delivered.empty()) << "nothing while the keyboard is up";
        if (c.finish)
            keyboard.Finish();
        else
            keyboard.Cancel();
        engine().Tick();
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_FALSE(bridge->IsChatOpened());
        // A further frame must not deliver the text again, so the bridge has to stop watching the
        // keyboard once it has closed.
        engine().Tick();
        EXPECT_EQ(delivered, c.delivered) << "once";
    }
}

TEST_F(HelperTest, ATouchIsNamedByItsLongerMoveAndItsCellsAreCollectedWhenItEnds) {
    GameObject* grid = GameObject::Create("Grid");
    grid->AddComponent<Grid>();
    GameObject* layer = GameObject::Create("Layer", &grid->transform);
    auto* tiles = layer->AddComponent<Tilemap>();
    auto* touch = GameObject::Create("Touch")->AddComponent<SimpleTouch>();
    touch->destroyTile = tiles;
    // Each report gets its own frame, so the component sees every phase in turn and no later
    // report replaces one it has not read.
    auto finger = [&](Vector2 at, TouchPhase phase) {
        Input::ReportTouch({0, at, phase});
        engine().Tick();
    };
    finger({1.5f, 1.5f}, TouchPhase::Began);
    // The finger has moved 1 across and 0.2 up, so the longer part names it "Right". The next move
    // adds 2.8 up and makes the vertical part the longer one.
    finger({2.5f, 1.7f}, TouchPhase::Moved);
    EXPECT_EQ(touch->direction, "Right");
    finger({2.5f, 4.5f}, TouchPhase::Moved);
    EXPECT_EQ(touch->direction, "Up");
    finger({2.5f, 4.5f}, TouchPhase::Ended);
    // Cells are positions rounded down: (2.5, 1.7) gives (2, 1) and (2.5, 4.5) gives (2, 4). The
    // starting cell (1, 1) is not listed, and ending in (2, 4) does not add it twice.
    EXPECT_EQ(touch->gridPosition, (std::vector<Vector3Int>{{2, 1}, {2, 4}}));
    finger({3, 3}, TouchPhase::Began);
    // A touch that ends where it began has no longer side and is named a tap.
    finger({3, 3}, TouchPhase::Ended);
    EXPECT_EQ(touch->direction, "Tapped");
}

}  // namespace
