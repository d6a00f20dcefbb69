/*
 * Runs a looping list of boxes through layout, content and input on a canvas of known size, so
 * that positions can be checked as plain numbers. The fixture builds a carousel without starting
 * it; a test sets the list type, control mode or alignment and then calls Initialize. Input is
 * then given through the pointer, the wheel or direct calls, and frames are run until the slide
 * has ended. Positions are measured from the middle of the carousel, with y growing upward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "tests/support/TestEngine.h"
#include "ui/ListPositionCtrl.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// Keeps the last text it was given in place of drawing it. The text stays when the box is hidden,
// so a test must also look at whether the box is active.
struct NameBox : ListBox<std::string> {
    std::string shown;
    void UpdateDisplayContent(const std::string& content) override { shown = content; }
};

// Records the callbacks: the content ids of pressed boxes in order, and how often a selection was
// reported.
struct NameCarousel : ListPositionCtrl<std::string> {
    std::vector<int> clicked;
    int selects = 0;
    void OnSelect(int) override { ++selects; }
    void OnClick(int contentID) override { clicked.push_back(contentID); }
};

// A carousel filling an 800 x 600 canvas (half sizes 400 and 300), boxes gap factor 2.
class CarouselTest : public EngineTest {
protected:
    // The resolution has to be set before the root rect is updated, because the expected positions
    // all follow from the 800 x 600 area.
    CarouselTest() {
        Screen::SetResolution(800, 600);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject->AddComponent<Canvas>();
        canvas->GetComponent<Canvas>()->UpdateRootRect();
    }

    // Builds Canvas > Carousel > Boxes > Box 0, Box 1 and so on, and returns the controller before
    // Initialize has run. Settings such as listType, controlMode and alignMiddle are to be changed
    // in that gap.
    NameCarousel* Make(
        int boxes, std::vector<std::string> content,
        BaseListPositionCtrl::Direction direction = BaseListPositionCtrl::Direction::Vertical) {
        RectTransform* rect = RectTransform::Create("Carousel", canvas);
        rect->Stretch();
        rect->gameObject->AddComponent<Image>()->color = Color::Clear();
        auto* ctrl = rect->gameObject->AddComponent<NameCarousel>();
        ctrl->direction = direction;
        RectTransform* holder = RectTransform::Create("Boxes", rect);
        holder->Stretch();
        for (int i = 0; i < boxes; ++i) {
            RectTransform* box = RectTransform::Create("Box " + std::to_string(i), holder);
            box->sizeDelta = {80, 60};
            auto* button = box->gameObject->AddComponent<Button>();
            box->gameObject->AddComponent<Image>();
            auto* listBox = box->gameObject->AddComponent<NameBox>();
            // The click handler holds a handle rather than a raw pointer, so a press that comes
            // after the box is destroyed finds null and does nothing.
            Handle<NameBox> handle(listBox);
            button->onClick.Add([handle] {
                if (NameBox* b = handle.Get()) b->OnBoxClicked();
            });
        }
        // The controller is told about the holder alone; the boxes are not handed over one by one.
        ctrl->parent = holder->gameObject;
        ctrl->Configure(std::move(content));
        return ctrl;
    }
    // The text of an entry equals its content id, so a shown text tells directly which content a
    // box carries.
    static std::vector<std::string> Names(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(std::to_string(i));
        return out;
    }
    NameBox* Box(NameCarousel* ctrl, int i) {
        // The cast holds because Make puts a NameBox on each box it creates. An index past the
        // last box throws from at().
        return static_cast<NameBox*>(ctrl->listBoxes.at(i).Get());
    }
    // A hidden box appears as "-", which keeps it apart from one that still holds an old text.
    std::vector<std::string> Shown(NameCarousel* ctrl) {
        std::vector<std::string> out;
        for (int i = 0; i < ctrl->BoxCountOf(); ++i)
            out.push_back(Box(ctrl, i)->gameObject->ActiveSelf() ? Box(ctrl, i)->shown : "-");
        return out;
    }
    // Slides are counted in frames, so the number of ticks decides how far one gets.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Tick(1.0 / 60);
    }

    RectTransform* canvas = nullptr;
};

// One unit is half the canvas divided by the gap factor: 400 / 2 = 200 across and 300 / 2 = 150
// upward. Five boxes reach two units to each side, and the bound lies one unit further, at 3 x 150
// = 450.
TEST_F(CarouselTest, FiveBoxesLieOnTheCurveAndTheMiddleOneIsDrawnLargest) {
    NameCarousel* ctrl = Make(5, Names(5));
    ctrl->Initialize();
    EXPECT_EQ(ctrl->unitPos_L, (Vector2{200, 150}));
    EXPECT_FLOAT_EQ(ctrl->upperBoundPos_L.y, 450);
    EXPECT_FLOAT_EQ(ctrl->lowerBoundPos_L.y, -450);
    EXPECT_FLOAT_EQ(Box(ctrl, 0)->_changeSideUpperBoundPos.y, 405);
    const float ys[] = {300, 150, 0, -150, -300};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Vector2 p = Box(ctrl, i)->Position();
        EXPECT_NEAR(p.y, ys[i], 1e-3);
        // The sideways shift follows a cosine that reaches zero at the bound. The middle box sits
        // at 120 x (1 - 0.7) = 36, and the outer ones, at 300 / 450 of a quarter turn, at 120 x
        // (0.5 - 0.7) = -24.
        float x = 120 * (-0.7f + std::cos(ys[i] / 450 * 1.5707963f));
        EXPECT_NEAR(p.x, x, 1e-3);
    }
    // Both sizes fit 1 + 0.32 x (1 - |y| / 450): 1.32 in the middle, and 1 + 0.32 / 3 = 1.1067 at
    // y = 300.
    EXPECT_NEAR(Box(ctrl, 2)->transform->LocalScale().x, 1.32f, 1e-4);
    EXPECT_NEAR(Box(ctrl, 0)->transform->LocalScale().y, 1.1067f, 1e-4);
    EXPECT_EQ(ctrl->GetCenteredBox(), Box(ctrl, 2));
}

// With an even number no box lies in the middle. The boxes sit half a unit off it, at -1.5, -0.5,
// 0.5 and 1.5 times 200, and the bound is 2.5 x 200 = 500.
TEST_F(CarouselTest, FourBoxesAcrossLieSymmetricAboutTheMiddle) {
    NameCarousel* ctrl = Make(4, Names(6), BaseListPositionCtrl::Direction::Horizontal);
    ctrl->Initialize();
    EXPECT_FLOAT_EQ(ctrl->upperBoundPos_L.x, 500);
    EXPECT_FLOAT_EQ(ctrl->lowerBoundPos_L.x, -500);
    const float xs[] = {-300, -100, 100, 300};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Box(ctrl, i)->Position().x, xs[i], 1e-3) << i;
}

TEST_F(CarouselTest, CircularListsWrapTheirContentAndLinearOnesHideWhatLiesBeyond) {
    NameCarousel* circular = Make(5, Names(3));
    circular->Initialize();
    // The middle box, number 2, shows content 0 and box i shows i - 2, wrapped to the three
    // entries: -2 becomes 1 and -1 becomes 2.
    EXPECT_EQ(Shown(circular), (std::vector<std::string>{"1", "2", "0", "1", "2"}));

    NameCarousel* linear = Make(5, Names(3));
    linear->listType = BaseListPositionCtrl::ListType::Linear;
    linear->Initialize();
    // The same boxes would need contents -2 and -1, which a linear list doesn't wrap, so they are
    // switched off and counted as disabled at the top.
    EXPECT_EQ(Shown(linear), (std::vector<std::string>{"-", "-", "0", "1", "2"}));
    EXPECT_EQ(linear->numOfUpperDisabledBoxes, 2);
    // Toward the start there is nothing more: the slide turns into staying centred.
    linear->MoveOneUnitDown();
    // Forty frames, two thirds of a second, are enough for a slide of one unit to come to rest.
    Frames(40);
    EXPECT_EQ(linear->GetCenteredContentID(), 0);
    EXPECT_NEAR(Box(linear, 2)->Position().y, 0, 1e-3);
    // Toward the end it moves on.
    linear->MoveOneUnitUp();
    Frames(40);
    EXPECT_EQ(linear->GetCenteredContentID(), 1);
    EXPECT_NEAR(Box(linear, 3)->Position().y, 0, 1e-3);
}

// The second press comes one frame after the first, while that slide is still under way. The
// distances must add up to two units, 300, rather than the later press replacing the earlier one.
TEST_F(CarouselTest, ButtonPressesAddUpAndBoxesComeBackWithTheNextContent) {
    NameCarousel* ctrl = Make(5, Names(7));
    ctrl->controlMode = BaseListPositionCtrl::ControlMode::Button;
    ctrl->Initialize();
    ctrl->MoveOneUnitUp();
    Frames(1);
    ctrl->MoveOneUnitUp();
    Frames(40);
    EXPECT_EQ(ctrl->GetCenteredContentID(), 2);
    // Every box is back on a unit step, and the two that went over the top show what follows.
    std::vector<float> ys;
    // Rounding removes what the many small steps leave behind, so the list can be compared
    // exactly. The first box would end at 300 + 300 = 600 and comes back five units lower, at 600
    // - 750 = -150; the second goes from 450 to -300.
    for (int i = 0; i < 5; ++i) ys.push_back(std::round(Box(ctrl, i)->Position().y));
    EXPECT_EQ(ys, (std::vector<float>{-150, -300, 300, 150, 0}))
        << "the first two boxes went over the top and came back at the bottom";
    EXPECT_EQ(Shown(ctrl), (std::vector<std::string>{"3", "4", "0", "1", "2"}));
    EXPECT_GT(ctrl->selects, 0);
}

TEST_F(CarouselTest, AQuickFlickSlidesFiveTimesTheLastMoveAndASlowDragOnce) {
    struct Case {
        const char* name;
        int frames;
        float step;
        float slide;
        int slideFrames;
    };
    // More than 2/3 of the half height (200) in at most 14 frames is a flick.
    const Case cases[] = {{"flick", 10, 25, 125, 70}, {"slow drag", 20, 12, 12, 35}};
    // The first case covers 10 x 25 = 250 in 10 frames, so it is a flick and slides on by 5 x 25 =
    // 125. The second covers 20 x 12 = 240, also far enough, but takes 20 frames, so it slides on
    // by its last move of 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameCarousel* ctrl = Make(5, Names(9));
        ctrl->Initialize();
        Vector2 at = UI::ScreenPoint(ctrl->gameObject);
        ASSERT_TRUE(UI::PointerDown(at));
        for (int i = 0; i < c.frames; ++i) {
            // The pointer moves once before each tick, so one frame sees exactly one step; the
            // size of that last step decides the slide.
            at.y += c.step;
            UI::PointerMove(at);
            Frames(1);
        }
        EXPECT_NEAR(Box(ctrl, 2)->Position().y, c.step * c.frames, 1e-2)
            << "the boxes followed the finger";
        UI::PointerUp(at);
        // Read right after the release, before another frame can use up part of the slide.
        EXPECT_NEAR(ctrl->_slidingDistanceLeft.y, c.slide, 1e-3);
        EXPECT_EQ(ctrl->_slidingFramesLeft, c.slideFrames);
        // The next case builds its carousel over the same area, so this one has to be gone before
        // the pointer is pressed again.
        GameObject::Destroy(ctrl->gameObject);
        Frames(1);
    }
}

// The drag moves the boxes up by 20 x 10 = 200. The box that started at -150 is then at 50, nearer
// to the middle than the one at 200, so the slide goes back to centre it, and it carries content
// 1.
TEST_F(CarouselTest, AReleasedDragEndsWithTheNearestBoxCentredWhenAligned) {
    NameCarousel* ctrl = Make(5, Names(9));
    ctrl->alignMiddle = true;
    ctrl->Initialize();
    Vector2 at = UI::ScreenPoint(ctrl->gameObject);
    UI::PointerDown(at);
    for (int i = 0; i < 20; ++i) {
        at.y += 10;
        UI::PointerMove(at);
        Frames(1);
    }
    UI::PointerUp(at);
    EXPECT_EQ(ctrl->_slidingFramesLeft, 8);
    Frames(60);
    ListBox<std::string>* centred = ctrl->GetCenteredBox();
    EXPECT_NEAR(centred->Position().y, 0, 1e-3);
    EXPECT_EQ(centred->GetContentID(), 1);
}

TEST_F(CarouselTest, WheelStepsMoveOneUnitEachWayByDirection) {
    struct Case {
        const char* name;
        BaseListPositionCtrl::Direction direction;
        float wheel;
        int centred;
    };
    // A step back from content 0 wraps to the last of the nine entries, 8.
    const Case cases[] = {
        {"up a vertical list", BaseListPositionCtrl::Direction::Vertical, 1, 1},
        {"down a vertical list", BaseListPositionCtrl::Direction::Vertical, -1, 8},
        // Across, the wheel away from the user moves the boxes left: the next content comes in
        // from the right.
        {"up an horizontal list", BaseListPositionCtrl::Direction::Horizontal, 1, 1},
        {"down an horizontal list", BaseListPositionCtrl::Direction::Horizontal, -1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameCarousel* ctrl = Make(5, Names(9), c.direction);
        ctrl->controlMode = BaseListPositionCtrl::ControlMode::MouseWheel;
        ctrl->Initialize();
        ASSERT_TRUE(UI::ScrollAt(UI::ScreenPoint(ctrl->gameObject), {0, c.wheel}));
        Frames(40);
        EXPECT_EQ(ctrl->GetCenteredContentID(), c.centred);
        // Drags do nothing in this mode.
        Vector2 at = UI::ScreenPoint(ctrl->gameObject);
        UI::PointerDown(at);
        UI::PointerMove(at + Vector2{0, 100});
        UI::PointerUp(at + Vector2{0, 100});
        // The frame count is 0 here both because the wheel's slide has ended and because the drag
        // started no new one.
        EXPECT_EQ(ctrl->_slidingFramesLeft, 0);
        GameObject::Destroy(ctrl->gameObject);
        Frames(1);
    }
}

TEST_F(CarouselTest, ABoxPressReportsItsContentAndEmptyContentShowsNoBoxes) {
    NameCarousel* ctrl = Make(3, Names(4));
    ctrl->Initialize();
    ASSERT_TRUE(UI::Click(Box(ctrl, 0)->gameObject));
    // Box 1 of the three is the middle one with content 0, so box 0 above it shows -1, wrapped to
    // 3 of the four entries.
    EXPECT_EQ(ctrl->clicked, std::vector<int>{3});

    // With nothing to show, Initialize hides the boxes and leaves the list marked as not
    // initialized. Moving and resetting must then be harmless and bring no box back.
    NameCarousel* empty = Make(3, {});
    empty->Initialize();
    EXPECT_FALSE(empty->initialized);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Box(empty, i)->gameObject->ActiveSelf());
    empty->MoveOneUnitUp();
    Frames(40);
    empty->Reset();
    EXPECT_FALSE(Box(empty, 0)->gameObject->ActiveSelf());
}

}  // namespace
