/*
 * Checks where rectangles end up on a canvas, from plain anchors to nested layout groups, and what
 * is drawn and hit as a result. A test builds a small tree under the canvas root, sets the layout
 * components and then either forces a rebuild or lets a frame pass, because sizes read before that
 * are still the old ones. Expected values are worked out from paddings, spacings and cell sizes.
 * The last tests turn to sibling order, pointer hits and finding objects by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class UiLayoutTest : public EngineTest {
protected:
    UiLayoutTest() {
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<RectTransform>();
        canvas = object->AddComponent<Canvas>();
        root = object->GetComponent<RectTransform>();
    }

    // Makes a bare rectangle without a graphic, so a test that checks drawing or pointer hits has
    // to add an Image itself. In a layout group that controls sizes, the size given here is
    // replaced.
    RectTransform* Box(const char* name, RectTransform* parent, Vector2 size) {
        RectTransform* rect = RectTransform::Create(name, parent);
        rect->sizeDelta = size;
        return rect;
    }

    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizeDeltaPlaceARectangleInItsParent) {
    // Centred on a 1280 by 720 screen, its lower-left corner lies at (1280 - 200) / 2 = 540 and
    // (720 - 100) / 2 = 310.
    RectTransform* panel = Box("Panel", root, {200, 100});
    RectTransform* inset = Box("Inset", panel, {-20, -10});
    inset->Stretch();
    // Between stretched anchors sizeDelta is the difference from the parent's size, so negative
    // values shrink: 200 - 20 = 180 and 100 - 10 = 90. It is set after Stretch so that this value
    // is the one in force.
    inset->sizeDelta = {-20, -10};
    EXPECT_EQ(inset->Size(), (Vector2{180, 90}));

    RectTransform* corner = Box("Corner", panel, {30, 20});
    // Both anchors on one point make sizeDelta the size itself. Measured from the panel's centre
    // that point is (-100, 50), and the offset (10, -5) leads to (-90, 45).
    corner->SetAnchors({0, 1}, {0, 1});
    corner->pivot = {0, 1};
    corner->anchoredPosition = {10, -5};
    // The pivot sits 10 right of and 5 below the parent's upper-left corner.
    EXPECT_EQ(corner->LocalPosition(), (Vector2{-90, 45}));
    // The reverse way: the anchored position is the local position minus the anchor point, (0, 0)
    // - (-100, 50) = (100, -50).
    corner->SetLocalPosition({0, 0});
    EXPECT_EQ(corner->anchoredPosition, (Vector2{100, -50}));

    // On the root canvas (screen 1280 x 720, scale 1) the panel is centred on the screen.
    EXPECT_EQ(panel->WorldRect(), (Rect{540, 310, 200, 100}));
    corner->SetSizeWithCurrentAnchors(Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(corner->Width(), 50);
}

TEST_F(UiLayoutTest, CanvasScalerMatchesWidthOrHeightInPowersOfTwo) {
    auto* scaler = canvas->gameObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {640, 360};
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // The match value blends the two ratios by their exponents, not by their plain average. For
    // 1280 x 1440 the ratios are 1280 / 640 = 2 and 1440 / 360 = 4; halfway between 2^1 and 2^2 is
    // 2^1.5 = 2.828, where an average would give 3. For 320 x 720 the ratios 0.5 and 2 cancel out
    // to 1.
    const Case cases[] = {
        {{1280, 720}, 0, 2},
        {{1280, 720}, 1, 2},
        {{1280, 1440}, 0, 2},
        {{1280, 1440}, 1, 4},
        {{1280, 1440}, 0.5f, 2.828427f},
        {{320, 720}, 0.5f, 1},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        scaler->matchWidthOrHeight = c.match;
        // The scaler takes up the new screen and match value during a frame, so nothing can be
        // read before this.
        engine().Tick();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The root covers the whole screen in canvas units, so its size shrinks as the scale
        // grows.
        EXPECT_NEAR(root->Width(), c.screen.x / c.scale, 1e-3);
        EXPECT_NEAR(root->Height(), c.screen.y / c.scale, 1e-3);
    }
}

TEST_F(UiLayoutTest, VerticalLayoutStacksActiveChildrenWithSpacingPaddingAndPreferredSizes) {
    RectTransform* column = Box("Column", root, {200, 0});
    auto* group = column->gameObject->AddComponent<VerticalLayoutGroup>();
    group->spacing = 2;
    // The first two values are the sides and the last two top and bottom: 4 + 6 leaves 190 of the
    // 200 width for the children, and the height sums below use 8 above and 10 beneath.
    group->padding = {4, 6, 8, 10};
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = false;
    // The column starts with height 0 and takes its height from its children, so they get their
    // preferred sizes and not the minimum: 30 for the first, not 20.
    column->gameObject->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;

    RectTransform* fixed = Box("Fixed", column, {0, 0});
    auto* element = fixed->gameObject->AddComponent<LayoutElement>();
    element->minHeight = 20;
    element->preferredHeight = 30;
    RectTransform* hidden = Box("Hidden", column, {0, 0});
    hidden->gameObject->AddComponent<LayoutElement>()->preferredHeight = 500;
    hidden->gameObject->SetActive(false);
    RectTransform* label = Box("Label", column, {0, 0});
    auto* text = label->gameObject->AddComponent<Text>();
    text->fontSize = 10;
    // 60 characters at 5 each in 190 units wrap into two lines of 12.
    text->text = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(fixed->Width(), 190);
    EXPECT_FLOAT_EQ(fixed->Height(), 30);
    EXPECT_FLOAT_EQ(label->Height(), 24);
    EXPECT_EQ(text->Lines().size(), 2u);
    // Top padding 8, then the first child, the spacing, the second.
    EXPECT_FLOAT_EQ(fixed->LocalPosition().y, column->GetRect().Max().y - 8 - 15);
    // A local position is that of the pivot, here the middle of the child, hence half its height
    // at the end: 15 of 30 for the first and 12 of 24 for the label.
    EXPECT_FLOAT_EQ(label->LocalPosition().y, column->GetRect().Max().y - 8 - 30 - 2 - 12);
    EXPECT_FLOAT_EQ(column->Height(), 8 + 30 + 2 + 24 + 10);

    // Hidden children take no room; shown again they take it after a rebuild.
    hidden->gameObject->SetActive(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // The child sits between the other two, so it adds its 500 and one more spacing of 2, which
    // makes 576.
    EXPECT_FLOAT_EQ(column->Height(), 8 + 30 + 2 + 500 + 2 + 24 + 10);
}

TEST_F(UiLayoutTest, HorizontalLayoutCentresFixedChildrenAndShareOutFlexibleRoom) {
    RectTransform* row = Box("Row", root, {300, 40});
    auto* group = row->gameObject->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 4;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = false;
    // Height is shared out although width is not, so the buttons fill the row's 40 units while
    // keeping their own width.
    group->childForceExpandHeight = true;
    std::vector<RectTransform*> buttons;
    for (const char* name : {"A", "B"}) {
        RectTransform* b = Box(name, row, {0, 0});
        // Only a minimum is given. It also serves as the preferred width here, or the buttons
        // would not come out at 110.
        b->gameObject->AddComponent<LayoutElement>()->minWidth = 110;
        buttons.push_back(b);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 110 + 4 + 110 = 224 centred in 300: starts at 38 from the left edge.
    EXPECT_FLOAT_EQ(buttons[0]->Width(), 110);
    EXPECT_FLOAT_EQ(buttons[0]->Height(), 40);
    EXPECT_FLOAT_EQ(buttons[0]->WorldRect().x - row->WorldRect().x, 38);
    EXPECT_FLOAT_EQ(buttons[1]->WorldRect().x - row->WorldRect().x, 38 + 114);

    // The spare width is 300 - 224 = 76. The only flexible child takes it all and grows to 186, so
    // nothing is left over for centring.
    buttons[1]->GetComponent<LayoutElement>()->flexibleWidth = 1;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_FLOAT_EQ(buttons[1]->Width(), 300 - 110 - 4);
}

TEST_F(UiLayoutTest, GridLayoutFillsRowsOfFixedColumnsFromTheUpperLeft) {
    RectTransform* area = Box("Grid", root, {250, 0});
    auto* grid = area->gameObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 33.5f};
    grid->spacing = {4, 2};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns for three cells make two rows, so the height is 33.5 * 2 + 2 = 69.
    grid->constraintCount = 2;
    area->gameObject->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    // The size of 1 by 1 is a throwaway value; the grid gives its children the cell size.
    for (int i = 0; i < 3; ++i)
        cells.push_back(Box(("Cell" + std::to_string(i)).c_str(), area, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(area);
    EXPECT_FLOAT_EQ(area->Height(), 33.5f * 2 + 2);
    Rect box = area->WorldRect();
    EXPECT_EQ(cells[0]->Size(), (Vector2{100, 33.5f}));
    // One cell and one gap to the right: 100 + 4. The third cell returns to the left edge, one row
    // of 33.5 + 2 further down.
    EXPECT_FLOAT_EQ(cells[1]->WorldRect().x - box.x, 104);
    EXPECT_FLOAT_EQ(cells[2]->WorldRect().x - box.x, 0);
    EXPECT_FLOAT_EQ(box.Max().y - cells[2]->WorldRect().Max().y, 33.5f + 2);
}

TEST_F(UiLayoutTest, LayoutIsRebuiltAtTheEndOfEveryFrame) {
    RectTransform* column = Box("Column", root, {100, 0});
    auto* group = column->gameObject->AddComponent<VerticalLayoutGroup>();
    group->childControlHeight = true;
    column->gameObject->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Box("Row", column, {0, 0})->gameObject->AddComponent<LayoutElement>()->preferredHeight = 25;
    // Adding components does not lay anything out by itself; the height changes only with the
    // frame below.
    EXPECT_FLOAT_EQ(column->Height(), 0);
    engine().Tick();
    EXPECT_FLOAT_EQ(column->Height(), 25);
}

// A frame lays a canvas out again when something its layout reads has changed, and only then;
// what it then shows is what a full layout gives.
TEST_F(UiLayoutTest, ACanvasIsLaidOutAgainWhenWhatItsLayoutReadsChanges) {
    RectTransform* column = Box("Column", root, {200, 0});
    auto* group = column->gameObject->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    column->gameObject->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* row = Box("Row", column, {0, 0});
    auto* element = row->gameObject->AddComponent<LayoutElement>();
    element->preferredHeight = 25;
    RectTransform* label = Box("Label", column, {0, 0});
    auto* text = label->gameObject->AddComponent<Text>();
    text->fontSize = 10;
    text->text = "one line";
    // Starts hidden so that one of the cases can show it, which changes the layout without
    // touching any size.
    RectTransform* extra = Box("Extra", column, {0, 0});
    extra->gameObject->AddComponent<LayoutElement>()->preferredHeight = 40;
    extra->gameObject->SetActive(false);

    // One change to the tree and whether the next frame should lay the canvas out because of it.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool laidOut;
    };
    // The cases run in this order on one tree and their changes stay, so each builds on those
    // before it. The empty change at the end shows that the frames settle again after all of them.
    // The row's size of 3 by 3 is one the group has to overwrite, so the frame must put the old
    // size back.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a text", [&] { text->text = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b"; }, true},
        {"a layout element's size", [&] { element->preferredHeight = 35; }, true},
        {"a rectangle the group places",
         [&] {
             row->sizeDelta = {3, 3};
         },
         true},
        {"a child shown", [&] { extra->gameObject->SetActive(true); }, true},
        {"a part switched off", [&] { element->SetEnabled(false); }, true},
        {"the group's spacing", [&] { group->spacing = 7; }, true},
        {"the screen", [] { Screen::SetResolution(1024, 768); }, true},
        {"nothing again", [] {}, false},
    };
    // Takes care of the layout still due from building the tree; otherwise the first case would
    // see a pass without having changed anything.
    engine().Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Read just before the frame, so the forced rebuild of the case before is not counted.
        // Only an increase matters, not its size.
        const long before = UISystem::Get().LayoutPasses();
        engine().Tick();
        EXPECT_EQ(UISystem::Get().LayoutPasses() > before, c.laidOut);
        // What the frame left is what a layout from scratch gives.
        const Vector2 sizes[] = {column->Size(), row->Size(), label->Size(), extra->Size()};
        const Vector2 places[] = {row->anchoredPosition, label->anchoredPosition,
                                  extra->anchoredPosition};
        // Serves as the reference: if the frame had skipped or only half done its work, some size
        // or place would now differ. It also leaves the tree laid out for the next case.
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        EXPECT_EQ(column->Size(), sizes[0]);
        EXPECT_EQ(row->Size(), sizes[1]);
        EXPECT_EQ(label->Size(), sizes[2]);
        EXPECT_EQ(extra->Size(), sizes[3]);
        EXPECT_EQ(row->anchoredPosition, places[0]);
        EXPECT_EQ(label->anchoredPosition, places[1]);
        EXPECT_EQ(extra->anchoredPosition, places[2]);
    }
}

TEST_F(UiLayoutTest, SiblingOrderIsDrawingOrderAndTheTopmostTakesThePointer) {
    RectTransform* back = Box("Back", root, {100, 100});
    RectTransform* front = Box("Front", root, {100, 100});
    back->gameObject->AddComponent<Image>();
    front->gameObject->AddComponent<Image>();
    // Both boxes have the same size and place, so only their order decides which one is hit.
    Vector2 centre = UI::ScreenPoint(back->gameObject);
    EXPECT_EQ(UI::Raycast(centre), front->gameObject);
    // The first sibling is drawn first and so lies underneath, which puts the other box on top.
    front->transform->SetSiblingIndex(0);
    std::vector<Graphic*> order = UI::DrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back()->gameObject, back->gameObject);
    EXPECT_EQ(UI::Raycast(centre), back->gameObject);

    // A graphic that does not take the pointer lets it through; a hidden one is not drawn.
    back->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UI::Raycast(centre), front->gameObject);
    front->gameObject->SetActive(false);
    // The remaining box is visible but still ignores the pointer, so nothing is hit although the
    // drawing order has one entry.
    EXPECT_EQ(UI::Raycast(centre), nullptr);
    EXPECT_EQ(UI::DrawOrder().size(), 1u);

    // A later canvas with a higher sorting order draws over this one.
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    RectTransform* cover = Box("Cover", overlay->GetComponent<RectTransform>(), {10, 10});
    cover->gameObject->AddComponent<Image>();
    // With 10 against 5 the first canvas draws last although it was created earlier, so the cover
    // on the other one comes first in the order.
    canvas->sortingOrder = 10;
    EXPECT_EQ(UI::DrawOrder().front()->gameObject, cover->gameObject);
}

TEST_F(UiLayoutTest, FindsObjectsByNameOrPathHiddenOnesIncluded) {
    RectTransform* panel = Box("Panel", root, {10, 10});
    RectTransform* button = Box("Button", panel, {10, 10});
    button->gameObject->SetActive(false);
    // A plain name is found at any depth, while a path starts with the topmost object. The search
    // below a given object takes the name relative to it.
    EXPECT_EQ(UI::Find("Button"), button->gameObject);
    EXPECT_EQ(UI::Find("Canvas/Panel/Button"), button->gameObject);
    EXPECT_EQ(UI::Find(panel->gameObject, "Button"), button->gameObject);
    // A path whose first part exists still gives null when a later part does not; there is no
    // partial match.
    EXPECT_EQ(UI::Find("Canvas/Nothing"), nullptr);
    EXPECT_EQ(UI::Find("Nothing"), nullptr);
}

}  // namespace
