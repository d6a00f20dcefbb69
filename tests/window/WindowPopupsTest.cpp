// The list popup and the item grid as the window draws them, used with the mouse and the wheel
// through SDL's own events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UI.h"
#include "platform/window/Window.h"
#include "tests/ui/PopupFixture.h"
#include "tests/window/TestWindow.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/EventTemplate.h"
#include "ui/SelectElementMenu.h"

using namespace platform;
using testing_support::PopupTest;

namespace {

using testing_support::Near;

// Alpha is left out, as Near does not compare it either.
std::string Show(Color c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

class WindowPopupsTest : public PopupTest {
protected:
    void SetUp() override {
        if (!WindowSystem::DisplayAvailable())
            GTEST_SKIP() << "no display: the window tests run under `xvfb-run -a` (Debian xvfb)";
        auto opened = testing_support::OpenTestWindow(engine(), 800, 600);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        window = opened.Value();
        // The popups are drawn over scenes of the tests' own: the menu's windows go.
        if (GameObject* menu = UI::Find("Menu")) GameObject::Destroy(menu);
        engine().Tick();
    }
    // A failed read is recorded as a failure and gives an empty picture, so the caller goes on
    // instead of stopping here.
    WindowPixels Pixels() {
        auto pixels = window->ReadPixels();
        EXPECT_TRUE(pixels) << pixels.ErrorMessage();
        return pixels ? pixels.Value() : WindowPixels{};
    }
    // The events are only queued until the tick hands them to the interface, and the motion comes
    // first so that the pointer is in place for the press. A failed assertion leaves this helper
    // alone, not the test that called it.
    void Click(Vector2 at) {
        ASSERT_TRUE(window->PushMouseMotion(at));
        ASSERT_TRUE(window->PushMouseButton(at, true));
        ASSERT_TRUE(window->PushMouseButton(at, false));
        engine().Tick();
    }
    // Inside a rectangle, clear of its outline and of what a row holds on its left.
    static Vector2 RightPart(Rect r) { return {r.x + r.width - 8, r.y + r.height / 2}; }

    WindowSystem* window = nullptr;
};

TEST_F(WindowPopupsTest, TheListPopupDrawsItsRowsInItsViewAndTheMouseAndWheelUseThem) {
    OpenEventList(30, 200);
    const Color row = WindowSystem::PlaceholderColor("ui/list-row");
    const Color body = WindowSystem::PlaceholderColor("ui/list-body");
    // If the two tones were alike, finding the row's colour would not tell a drawn row from the
    // bare body.
    ASSERT_FALSE(Near(row, body));
    WindowPixels p = Pixels();
    std::vector<Handle<EventTemplate>> rows = EventList()->ActiveElements();
    ASSERT_EQ(rows.size(), 6u);
    Rect first = rows[0]->GetComponent<RectTransform>()->WorldRect();
    EXPECT_TRUE(Near(p.AtScreenPoint(RightPart(first)), row))
        << Show(p.AtScreenPoint(RightPart(first)));
    // The last row hangs out of the view: the part below it is not drawn and not reached.
    Rect view = ListScroll()->ViewRect()->WorldRect();
    Rect last = rows.back()->GetComponent<RectTransform>()->WorldRect();
    // The y axis points upwards, so a smaller y means that the last row reaches below the view.
    // Without this the checks below the edge would pass with nothing to clip.
    ASSERT_LT(last.y, view.y);
    // The point keeps the row's own x and lies two pixels under the view, so clipping is what
    // should keep the row from showing or being hit there.
    Vector2 below{RightPart(last).x, view.y - 2};
    EXPECT_FALSE(Near(p.AtScreenPoint(below), row)) << Show(p.AtScreenPoint(below));
    EXPECT_NE(UI::Raycast(below), rows.back()->gameObject);
    // Title and body in their stand-in tones.
    Rect bodyRect = DynamicScrollWindow::Instance()->UI()->BackgroundRect()->WorldRect();
    EXPECT_TRUE(Near(p.AtScreenPoint({bodyRect.x + 6, bodyRect.Center().y}), body));

    Click(RightPart(rows[2]->GetComponent<RectTransform>()->WorldRect()));
    // The whole log is compared, so the click must have reached the third row once and no other.
    EXPECT_EQ(log, std::vector<std::string>{"Event 2 at 2"});
    // A negative y turns the wheel toward the user. The pointer is placed over the first row so
    // that the list receives the event.
    ASSERT_TRUE(window->PushMouseWheel(RightPart(first), {0, -3}));
    engine().Tick();
    std::vector<int> shown = ShownItems();
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.front(), 0) << "three notches toward the user scroll down";
}

TEST_F(WindowPopupsTest, TheItemGridDrawsItsCellsInTheirFramesAndAPressedCellPicksIt) {
    SelectElementMenu* menu = SelectElementMenu::Instance();
    std::vector<SelectElementData> cells;
    for (int i = 0; i < 3; ++i) {
        // The ids start at 1 but the notes at 0, so the second cell has id 2 and logs "picked 1".
        cells.emplace_back(i + 1, "Bean", "items/green-bean", true);
        cells.back().RegisterEvent(Note("picked " + std::to_string(i)));
    }
    // The lambda holds the cells by reference, so they have to stay alive until the window has
    // called it; Animate runs while they are still in scope.
    menu->RequestWindow(Note("closed"), [&] { menu->Grid()->Request(cells); });
    Animate();
    WindowPixels p = Pixels();
    const Color frame = WindowSystem::PlaceholderColor("ui/grid-frame");
    const Color icon = WindowSystem::PlaceholderColor("items/green-bean");
    const Color body = WindowSystem::PlaceholderColor("ui/grid-body");
    std::vector<Rect> places;
    for (const auto& cell : menu->Grid()->poolComponents)
        places.push_back(cell->GetComponent<RectTransform>()->WorldRect());
    ASSERT_EQ(places.size(), 3u);
    for (const Rect& r : places) {
        // Three pixels in from the left edge lies on the frame, while the centre lies on the icon,
        // so the two samples tell the layers apart.
        EXPECT_TRUE(Near(p.AtScreenPoint({r.x + 3, r.y + r.height / 2}), frame))
            << Show(p.AtScreenPoint({r.x + 3, r.y + r.height / 2}));
        EXPECT_TRUE(Near(p.AtScreenPoint(r.Center()), icon)) << Show(p.AtScreenPoint(r.Center()));
    }
    EXPECT_LT(places[0].x, places[1].x);
    EXPECT_FLOAT_EQ(places[0].y, places[1].y) << "one row";
    // This local name hides the fixture's window inside the test; Click still pushes its events to
    // the fixture's.
    Rect window = menu->Grid()->windowRect->WorldRect();
    EXPECT_TRUE(Near(p.AtScreenPoint({window.x + 6, window.Center().y}), body));

    Click(places[1].Center());
    EXPECT_EQ(log, std::vector<std::string>{"picked 1"});
    // The request and the close both log the same word, so the last entry shows that a close was
    // reported, not which of the two callbacks did it.
    menu->Close(Note("closed"));
    Animate();
    EXPECT_EQ(log.back(), "closed");
    EXPECT_FALSE(Dimmed());
}

TEST_F(WindowPopupsTest, AMeshIsDrawnInItsRectangleAndAMaskClipsItsChildren) {
    GameObject* object = GameObject::Create("Canvas");
    RectTransform* root = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>()->sortingOrder = 10;
    // A triangle pointing up from the centre, 100 units each way.
    RectTransform* chart = RectTransform::Create("Chart", root);
    auto* mesh = chart->gameObject->AddComponent<CanvasRenderer>();
    mesh->color = {0.9f, 0.2f, 0.1f, 1};
    Mesh triangle;
    // About the centre of the 800 x 600 window, (400, 300), the corners fall on (300, 250), (500,
    // 250) and (400, 400).
    triangle.vertices = {{-100, -50, 0}, {100, -50, 0}, {0, 100, 0}};
    triangle.uv = {{0, 0}, {1, 0}, {0.5f, 1}};
    triangle.triangles = {0, 1, 2};
    mesh->SetMesh(triangle);
    // A mask of 100 x 100 at (-200, 0) over a child twice its size.
    RectTransform* mask = RectTransform::Create("Mask", root);
    mask->sizeDelta = {100, 100};
    // The mask covers x 100 to 200 and y 250 to 350, while its child would cover x 50 to 250 and y
    // 200 to 400 if it were not clipped.
    mask->anchoredPosition = {-250, 0};
    mask->gameObject->AddComponent<RectMask2D>();
    RectTransform* inside = RectTransform::Create("Inside", mask);
    inside->sizeDelta = {200, 200};
    inside->gameObject->AddComponent<Image>()->color = {0.1f, 0.9f, 0.2f, 1};
    engine().Tick();
    WindowPixels p = Pixels();
    // The corner lies outside both shapes, so its colour serves as the background for the checks
    // below.
    Color background = p.AtScreenPoint({2, 2});
    EXPECT_TRUE(Near(p.AtScreenPoint({400, 350}), mesh->color));
    // At y 390 the triangle is only about 13 pixels wide, from x 393 to 407. The point at x 320 is
    // outside it but within its bounding box, so a mesh filled as a rectangle would fail here.
    EXPECT_TRUE(Near(p.AtScreenPoint({320, 390}), background)) << "outside the triangle";
    EXPECT_TRUE(Near(p.AtScreenPoint({150, 300}), {0.1f, 0.9f, 0.2f, 1}));
    // The point is within the child but 30 pixels above the mask's upper edge.
    EXPECT_TRUE(Near(p.AtScreenPoint({150, 380}), background)) << "clipped by the mask";
    // The mask limits hits as well as drawing: the hidden part of the child must not take the
    // pointer.
    EXPECT_EQ(UI::Raycast({150, 380}), nullptr);
}

}  // namespace
