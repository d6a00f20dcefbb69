/*
 * Checks that a long list is shown by a handful of row objects that are moved and refilled as the
 * view scrolls. Most tests open the event list through the popup, scroll or change it, then
 * compare the shown placements, the texts and the number of row objects with the expected window
 * of items. The last test does the same for a horizontal list of buttons. Where a size or a
 * clamped position settles a pass late, the test runs another update or tick before it checks.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/ui/PopupFixture.h"
#include "ui/ButtonElement.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/EventTemplate.h"
#include "ui/HorizontalDynamicScroll.h"

using namespace platform;
using testing_support::PopupTest;

namespace {

// Both ends are included, so Range(1, 8) has eight values. A last below first gives an empty
// vector: the empty case asks for Range(0, -1).
std::vector<int> Range(int first, int last) {
    std::vector<int> out(static_cast<size_t>(std::max(0, last - first + 1)));
    std::iota(out.begin(), out.end(), first);
    return out;
}

// Rows of 40 spaced 2 in a view 300 high, as the list popup hosts the event list.
class RecycledListTest : public PopupTest {
protected:
    float ContentHeight() { return ListScroll()->content->Height(); }
    float Spacer() {
        LayoutElement* spacer = EventList()->_spacer.Get();
        // Minus one stands for no spacer, which keeps it apart from a real spacer of height 0 at
        // the top of the list.
        return spacer ? spacer->minHeight : -1;
    }
};

// The first row follows from the scroll fraction times the items beyond a screenful, rounded down.
// With 100 items halfway, (100 - 7) * 0.5 = 46.5 gives 46. At the bottom 93 is clamped to 92, so
// eight rows cover 92 to 99.
TEST_F(RecycledListTest, RowsShowTheItemsAtTheViewsPlaceWhateverTheCount) {
    struct Case {
        const char* name;
        int items;
        float fromTop;
        int rows;
        int firstShown;
    };
    // 7 rows fit; one more is kept. At the bottom the first shown item is clamped one short of
    // the last screenful, so the extra row shows the last item.
    const Case cases[] = {
        {"empty", 0, 0, 0, 0},
        {"one item", 1, 0, 1, 0},
        {"one item scrolled", 1, 1, 1, 0},
        {"a screenful", 7, 0, 7, 0},
        {"a screenful at the bottom", 7, 1, 7, 0},
        {"fewer than fit", 5, 0.5f, 5, 0},
        {"100 at the top", 100, 0, 8, 0},
        {"100 halfway", 100, 0.5f, 8, 46},
        {"100 at the bottom", 100, 1, 8, 92},
        {"10,000 at the top", 10000, 0, 8, 0},
        {"10,000 halfway", 10000, 0.5f, 8, 4996},
        {"10,000 at the bottom", 10000, 1, 8, 9992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEventList(c.items);
        ScrollTo(c.fromTop);
        if (c.items > 0) {
            EXPECT_EQ(EventList()->VisibleElementCount, 7);
        }
        EXPECT_EQ(ShownItems(), Range(c.firstShown, c.firstShown + c.rows - 1));
        EXPECT_EQ(RowObjects(), c.rows);
        if (c.rows > 0) {
            // The spacer stands in for the rows scrolled past and counts their height without the
            // spacing: 46 rows give 1840, not 1932.
            EXPECT_FLOAT_EQ(Spacer(), 40.f * c.firstShown);
        }
        // Each case closes its popup and lets the exit finish, so the next one starts from a fresh
        // opening.
        DynamicScrollWindow::Instance()->ExternalClose(nullptr);
        Animate();
    }
}

TEST_F(RecycledListTest, ContentSizeCountsTheRowsSpacingOfThePassBefore) {
    OpenEventList(100);
    EventTemplateManager* list = EventList();
    // The open's first pass had no rows; the one after counts the eight.
    list->Clear();
    // Clearing and disabling first puts the list back to having no rows, which is what makes the
    // first size below come out without spacing.
    list->Disable();
    list->Init(40, 2, list->template_.Get(), Events(100), nullptr);
    list->Init();
    EXPECT_FLOAT_EQ(ContentHeight(), 4000);
    list->UpdateElements();
    // 100 rows of 40 make 4000, and the eight rows now present add 8 * 2 = 16.
    EXPECT_FLOAT_EQ(ContentHeight(), 4016);
}

TEST_F(RecycledListTest, OneRowStepMovesOneRowAndMakesNoNewOnes) {
    OpenEventList(100);
    EventTemplateManager* list = EventList();
    // The row pointers are kept in their starting order so that reuse can be told from replacement
    // by identity, not just by text.
    std::vector<EventTemplate*> before;
    for (const auto& row : list->ActiveElements()) before.push_back(row.Get());
    // 93 is the 100 items less the 7 that fit, so this fraction puts the view one and a half rows
    // down, which rounds to first item 1.
    ScrollTo(1.5f / 93);
    ASSERT_EQ(ShownItems(), Range(1, 8));
    EXPECT_EQ(list->ActiveElements().back().Get(), before.front()) << "the top row went to the end";
    EXPECT_EQ(before.front()->message_text->PlainText(), "Event 8");
    ScrollTo(0);
    EXPECT_EQ(ShownItems(), Range(0, 7));
    EXPECT_EQ(list->ActiveElements().front().Get(), before.front());
    EXPECT_EQ(RowObjects(), 8);
    // Going down a row and back restores the very same objects in the same order, so no row was
    // swapped for a new one on the way.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(list->ActiveElements()[i].Get(), before[i]);
}

// Moving rows one at a time would leave stale texts after a long jump, so both placements and
// texts are compared. For the fling, 0.3 * 93 = 27.9 makes 27 the first item.
TEST_F(RecycledListTest, AJumpOfSeveralRowsShowsEveryRowsNewItem) {
    struct Case {
        const char* name;
        float to;
        int first;
    };
    // A fling and a jump from code both move the window by more than one row in one pass.
    const Case cases[] = {
        {"fling past rows", 0.3f, 27}, {"jump to the bottom", 1, 92}, {"back to the top", 0, 0}};
    OpenEventList(100);
    // The cases run on one open list, each starting where the last one ended; the final case
    // therefore jumps back over the whole list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollTo(c.to);
        EXPECT_EQ(ShownItems(), Range(c.first, c.first + 7));
        std::vector<std::string> texts;
        for (int i : Range(c.first, c.first + 7)) texts.push_back("Event " + std::to_string(i));
        EXPECT_EQ(RowTexts(), texts);
        EXPECT_EQ(RowObjects(), 8);
    }
}

TEST_F(RecycledListTest, TheWheelAndADragScrollTheRows) {
    OpenEventList(100);
    GameObject* row = EventList()->ActiveElements()[2]->gameObject;
    // Three notches toward the user scroll down a row and a half; the row passes the wheel on to
    // its list.
    ASSERT_TRUE(UI::Scroll(row, {0, -3}));
    std::vector<int> shown = ShownItems();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown, Range(1, 8));
    // The drag is far longer than the row and a half scrolled so far, so it has to run into the
    // top edge.
    ASSERT_TRUE(UI::Drag(EventList()->ActiveElements()[3]->gameObject, {0, -1000}, 4));
    EXPECT_EQ(ShownItems(), Range(0, 7)) << "dragged back past the top, clamped there";
}

TEST_F(RecycledListTest, ForcingTheBottomLandsOnTheLastRowsOnceTheViewClamps) {
    OpenEventList(100);
    EventTemplateManager* list = EventList();
    // The rows are checked both before and after the tick, because the scroll position is expected
    // to be exact once the tick has clamped it, while the rows must be right already.
    list->ForceBottom();
    list->UpdateElements();
    EXPECT_EQ(ShownItems(), Range(92, 99));
    engine().Tick();
    EXPECT_NEAR(ListScroll()->VerticalNormalizedPosition(), 0, 1e-4) << "clamped to the bottom";
    EXPECT_EQ(ShownItems(), Range(92, 99));
}

TEST_F(RecycledListTest, ClearAfterScrollingLeavesNoRowNorSpacerAndTheNextListStartsAtTheTop) {
    OpenEventList(100);
    ScrollTo(0.5f);
    EventTemplateManager* list = EventList();
    // A reset lays the empty list out: with the scrolled place remembered it would be asked to
    // move a row it does not have.
    list->ForceReset();
    EXPECT_EQ(RowObjects(), 0);
    EXPECT_EQ(list->ActiveElementCount(), 0);
    // The spacer has to go along with the rows; one left behind would push the next list down by
    // the old scroll distance.
    EXPECT_FALSE(list->spacerObject);
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    ASSERT_TRUE(popup->RequestWindow<EventTemplateManager>(Events(3, "News "), nullptr, false));
    engine().Tick();
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"News 0", "News 1", "News 2"}));
    EXPECT_EQ(RowObjects(), 3);
    // Spacers are counted by name among all the content's children, so a second one from the new
    // list would show up here. It must also be the first child, since it takes the room above the
    // rows.
    int spacers = 0;
    RectTransform* content = ListScroll()->content.Get();
    for (int i = 0; i < content->transform->ChildCount(); ++i)
        if (content->transform->GetChild(i)->gameObject->Name() == "Spacer") ++spacers;
    EXPECT_EQ(spacers, 1);
    EXPECT_EQ(content->transform->GetChild(0)->gameObject->Name(), "Spacer");
}

TEST_F(RecycledListTest, OverrideChangesTheShownRowAtOnceAndIgnoresAPlaceOutsideTheItems) {
    OpenEventList(100);
    EventTemplateManager* list = EventList();
    // Item 3 has a row on screen, so its text changes with no tick in between. Item 50 has none,
    // so just the stored data changes and the eight shown texts stay as they were.
    list->Override(EventObject("Changed 3", "", ""), 3);
    EXPECT_EQ(RowTexts()[3], "Changed 3");
    list->Override(EventObject("Changed 50", "", ""), 50);
    EXPECT_EQ(list->ElementData()[50].tittle, "Changed 50");
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Event 0", "Event 1", "Event 2", "Changed 3",
                                                    "Event 4", "Event 5", "Event 6", "Event 7"}));
    // The capture starts here, so it covers the two calls with places outside 0 to 99. Neither may
    // grow the list.
    LogCapture capture;
    list->Override(EventObject("Nowhere", "", ""), 100);
    list->Override(EventObject("Nowhere", "", ""), -1);
    EXPECT_EQ(list->ElementDataCount(), 100);
    EXPECT_TRUE(capture.Contains("no item 100"));
    // The window is culled to culled + visible, both ends in; a place past the rows is none.
    EXPECT_NE(list->GetElement(7), nullptr);
    EXPECT_EQ(list->GetElement(8), nullptr);
    // GetElement takes an item's place, not a row's index. At the bottom the rows hold 92 to 99,
    // so 91 has no row although the item exists.
    ScrollTo(1);
    EXPECT_EQ(list->GetElement(91), nullptr);
    EXPECT_EQ(list->GetElement(92)->placement, 92);
    EXPECT_EQ(list->GetElement(99)->placement, 99);
}

TEST_F(RecycledListTest, AnInsertKeepsABottomViewAtTheBottomAndAScrolledOneWhereItIs) {
    DynamicScrollWindow* popup = OpenEventList(20);
    ScrollTo(1);
    popup->InsertElement<EventTemplateManager>(EventObject("New", "", ""), true, false);
    // The tick lets the view settle on the longer list. With 21 items the last window starts at 21
    // - 7 - 1 = 13 and ends with the new item at 20.
    engine().Tick();
    EXPECT_EQ(RowTexts().back(), "New");
    ScrollTo(0);
    popup->InsertElement<EventTemplateManager>(EventObject("Newer", "", ""), true, false);
    engine().Tick();
    // Away from the bottom, the insert must not pull the view down to the new item, yet the data
    // still grows to 22.
    EXPECT_EQ(ShownItems().front(), 0);
    EXPECT_EQ(EventList()->ElementDataCount(), 22);
}

TEST_F(RecycledListTest, AListStartedEmptyFollowsTheViewOnceItemsArrive) {
    DynamicScrollWindow* popup = OpenEventList(0);
    // No tick runs between the inserts, so the rows have to appear and stop at eight as the items
    // come in.
    for (int i = 0; i < 30; ++i)
        popup->InsertElement<EventTemplateManager>(EventObject("Line " + std::to_string(i), "", ""),
                                                   false, false);
    EXPECT_EQ(ShownItems(), Range(0, 7));
    ScrollTo(1);
    // 30 - 7 = 23 is clamped to 22, the same rule as for a list opened with its items.
    EXPECT_EQ(ShownItems(), Range(22, 29));
}

TEST_F(RecycledListTest, AHorizontalListCountsWholeSpacingPerRow) {
    HorizontalDynamicScroll* popup = HorizontalDynamicScroll::Instance();
    popup->spaceBetweenElements = 2.5f;
    std::vector<ButtonInfo> items;
    for (int i = 0; i < 40; ++i) items.emplace_back("Item " + std::to_string(i), "", nullptr);
    // The items are captured by reference here, so the request has to run before this test's scope
    // ends.
    popup->ExternalOpen([&] { popup->RequestWindow<ButtonElementData>(items, nullptr); });
    Animate();
    auto* list = popup->GetData<ButtonElementData>();
    ASSERT_NE(list, nullptr);
    int rows = list->ActiveElementCount();
    EXPECT_GT(rows, 1);
    // One more pass is needed because the content size counts the rows of the pass before.
    list->UpdateElements();
    // 2.5 counts as 2 for each row.
    EXPECT_FLOAT_EQ(list->_scrollRect->content->Width(), 90.f * 40 + 2.f * rows);
    list->_scrollRect->SetHorizontalNormalizedPosition(1);
    // At the far end the last row must hold the last of the 40 items, numbered from 0.
    EXPECT_EQ(list->ActiveElements().back()->info.tittle, "Item 39");
}

}  // namespace
