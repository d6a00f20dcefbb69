/*
 * Drives the two list popups, one with a single list and one with tabs above a list, through
 * opening, filling, clicking and closing. A popup is opened with a callback that requests a list
 * of rows; after the animation has run, tests click rows or buttons and compare the shared log of
 * callbacks. Closing is asynchronous: the popup counts as closed at once, but its callback and the
 * removal of the dimming wait for the animation. Several tests therefore check once before and
 * once after Animate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/ui/PopupFixture.h"
#include "ui/ButtonElement.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/EventTemplate.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleWindow.h"
#include "ui/HorizontalDynamicScroll.h"
#include "ui/MirrorRect.h"
#include "ui/VerticalButton.h"

using namespace platform;
using testing_support::PopupTest;

namespace {

class ListPopupTest : public PopupTest {
protected:
    // The popup is a shared instance fetched when the fixture is built. Base classes are
    // constructed first, so the popup fixture's own setup has already run by then.
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    GameObject* Back() { return UI::Find(popup->gameObject, "Window/Background/Back"); }
    bool PopupShown() { return Shown(popup->animationParam.Object()); }
    // Indexes the active rows, and at() throws on a missing row, so a short list fails the test
    // instead of reading past the end.
    GameObject* Row(int index) { return EventList()->ActiveElements().at(index)->gameObject; }
};

TEST_F(ListPopupTest, ARowReportsItsEventAndTheBackButtonClosesThenCallsBack) {
    OpenEventList(12);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(popup->UI()->tittle_text->PlainText(), "Events");
    ASSERT_TRUE(UI::Click(Row(3)));
    EXPECT_EQ(log, std::vector<std::string>{"Event 3 at 3"});
    // Passing no action hides the button, and configuring it again with an action below must bring
    // it back, or the click on it would fail.
    popup->ConfigureBackButton(nullptr);
    EXPECT_FALSE(Shown(Back())) << "no back action, no back button";

    popup->ConfigureBackButton(Note("back"));
    // Sounds are counted from here, so those made by earlier clicks do not matter.
    int sounds = ClickSounds();
    ASSERT_TRUE(UI::Click(Back()));
    EXPECT_EQ(ClickSounds(), sounds + 1);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(popup->Oppened);
    EXPECT_EQ(log.size(), 1u) << "the callback waits for the close to end";
    // Running the close animation to its end is what releases the callback and then lets the
    // dimming and the popup canvas go.
    Animate();
    EXPECT_EQ(log.back(), "back");
    EXPECT_FALSE(Dimmed());
    EXPECT_FALSE(PopupCanvasShown());
}

TEST_F(ListPopupTest, TheContentSizeFollowsTheSizeLimit) {
    struct Case {
        const char* name;
        int items;
        Limit limit;
        float value;
        float size;
    };
    // Rows of 40 spaced 2 on the 339.4-high canvas the popups are laid out for.
    const Case cases[] = {
        {"no limit", 4, Limit::None, 0, 172.2f},
        {"element count under the items", 10, Limit::ElementCount, 4, 172.2f},
        {"element count over the items", 3, Limit::ElementCount, 4, 130.2f},
        {"the default size", 10, Limit::Size, 220, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->ExternalOpen([&] {
            // The override has to come before the request, which uses it up. The Size case sets
            // none and so shows the default.
            if (c.limit != Limit::Size) popup->OverrideLimit(c.limit, c.value);
            popup->RequestWindow<EventTemplateManager>(Events(c.items), nullptr, true);
        });
        Animate();
        EXPECT_NEAR(popup->CalculeContentSize<EventTemplateManager>(), c.size, 1e-3);
        EXPECT_NEAR(popup->UI()->ScrollRect()->Height(), c.size, 1e-3);
        // The background is the list plus a fixed 90, so in the default case it comes back to 220.
        EXPECT_NEAR(popup->UI()->BackgroundRect()->Height(), 90 + c.size, 1e-3);
        popup->ExternalClose(nullptr);
        Animate();
    }
    // An override holds for one request; the one after is back to (Size, 220).
    popup->OverrideLimit(Limit::None, 0);
    // Ten rows without a limit need 42 x 10 + 4.2 = 424.2. The update below keeps that, where a
    // fall back to the default would give 130.
    popup->RequestWindow<EventTemplateManager>(Events(10), nullptr, true);
    EXPECT_NEAR(popup->CalculeContentSize<EventTemplateManager>(), 424.2f, 1e-3);
    popup->UpdateWindow<EventTemplateManager>(Events(10), nullptr);
    EXPECT_NEAR(popup->CalculeContentSize<EventTemplateManager>(), 424.2f, 1e-3)
        << "UpdateWindow keeps the limit";
    popup->RequestWindow<EventTemplateManager>(Events(10), nullptr, true);
    EXPECT_EQ(popup->limit, Limit::Size);
    EXPECT_NEAR(popup->CalculeContentSize<EventTemplateManager>(), 130, 1e-3);
}

TEST_F(ListPopupTest, ListsWithoutARowTemplateOrNeverRequestedAreRefusedWithTheirLines) {
    OpenEventList(5);
    // Capturing starts after the list is open, so only the lines of the refused calls are looked
    // at.
    LogCapture capture;
    std::vector<ButtonData> tabs{ButtonData("A", nullptr)};
    // This popup has no row template for tabs, so the request is refused with false and a log
    // line. The old rows are gone all the same: a refused request does not keep the previous list.
    EXPECT_FALSE(popup->RequestWindow<VerticalButtonHandler>(tabs, nullptr, true));
    EXPECT_TRUE(capture.Contains("template null"));
    EXPECT_EQ(RowObjects(), 0) << "the earlier list was cleared first";
    // A list type that was never requested here has no size and answers -1, and inserting into it
    // only logs.
    EXPECT_FLOAT_EQ(popup->CalculeContentSize<ButtonElementData>(), -1);
    popup->InsertElement<ButtonElementData>(ButtonInfo("x", "", nullptr), true, true);
    EXPECT_TRUE(capture.Contains("Component not initialized!"));
}

TEST_F(ListPopupTest, SwitchingDirectionWaitsForTheEndOfTheFrame) {
    OpenEventList(3);
    ScrollRect* scroll = ListScroll();
    RectTransform* content = scroll->content.Get();
    // The old layout group is removed at the end of the frame and the new one is added after that.
    // In between, neither direction scrolls, so code that needs the new layout has to wait a
    // frame.
    popup->SetHorizontal();
    EXPECT_FALSE(scroll->vertical);
    EXPECT_FALSE(scroll->horizontal) << "not before the old layout has gone";
    engine().Tick();
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_NE(content->GetComponent<HorizontalLayoutGroup>(), nullptr);
    EXPECT_EQ(content->GetComponent<VerticalLayoutGroup>(), nullptr);
    // The pivot is at the middle of the left edge, so content that gets wider grows to the right.
    EXPECT_EQ(content->pivot, (Vector2{0, 0.5f}));
    popup->SetVertical();
    engine().Tick();
    EXPECT_TRUE(scroll->vertical);
    EXPECT_NE(content->GetComponent<VerticalLayoutGroup>(), nullptr);
    // Asking for the direction already in use must leave exactly one layout group, neither a
    // second one nor none.
    popup->SetVertical();
    engine().Tick();
    EXPECT_TRUE(scroll->vertical);
    EXPECT_EQ(content->gameObject->GetComponents<VerticalLayoutGroup>().size(), 1u);
}

TEST_F(ListPopupTest, FooterButtonsKeepTheirWidthAndPlayTheClickBeforeTheirAction) {
    OpenEventList(3);
    // The request is shared because the popup writes the button it creates back into it, and the
    // test reads it from Component afterwards.
    auto request = std::make_shared<FlexibleButtonData>("Join", Note("join"), true);
    request->buttonWidth = 150;
    popup->ConfigureFlexibleButton({request});
    FlexibleLayoutButton* button = request->Component.Get();
    // Stops here when no button was made, since the next lines dereference it.
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->GetComponent<LayoutElement>()->minWidth, 150);
    EXPECT_EQ(button->button_image->sprite.name, "ui/list-button");
    int sounds = ClickSounds();
    ASSERT_TRUE(UI::Click(button->gameObject));
    EXPECT_EQ(ClickSounds(), sounds + 1);
    EXPECT_EQ(log.back(), "join");
    // The next request clears them.
    popup->RequestWindow<EventTemplateManager>(Events(2), nullptr, true);
    EXPECT_FALSE(Shown(button->gameObject));
}

TEST_F(ListPopupTest, OneShotWindowOverridesEndWithACloseEvenWhenItsEndIsDropped) {
    OpenEventList(3);
    ScrollWindowController* window = popup->Window();
    // Each override names the axis it applies to, and the vector's other entry is just a filler.
    window->OverrideBackgroundPadding({0, 40}, OverrideVector::Y);
    window->OverrideScrollPadding({60, 0}, OverrideVector::X);
    EXPECT_EQ(window->backgroundPadding, (Vector2{0, 40}));
    popup->ExternalClose(Note("list closed"));
    // This must fall inside the close animation. Had the close already ended, its note would be in
    // the log and the empty check below would fail.
    engine().RunFor(0.1);
    // The dialog opening during the close drops its end.
    FlexibleWindow::Instance()->OnNotice("Hello", "There", nullptr, nullptr);
    Animate();
    // The close callback is lost when the dialog opens, so resetting the paddings cannot depend on
    // it. Both must be back at their defaults anyway, or the next list would open with this one's
    // spacing.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(window->backgroundPadding, window->defaultBackgroundPadding);
    EXPECT_EQ(window->scrollPadding, window->defaultPadding);
}

TEST_F(ListPopupTest, AButtonRowRunsItsOwnActionAndAnInsertScrollsToTheEnd) {
    std::vector<ButtonInfo> items;
    for (int i = 0; i < 20; ++i)
        items.emplace_back("Button " + std::to_string(i), "", Note("b" + std::to_string(i)));
    popup->ExternalOpen([&] {
        popup->RequestWindow<ButtonElementData>(
            items, [this](const ButtonInfo&, int) { log.push_back("list click"); }, true);
    });
    Animate();
    auto* list = popup->Component<ButtonElementData>();
    ASSERT_TRUE(UI::Click(list->ActiveElements().at(1)->gameObject));
    EXPECT_EQ(log, std::vector<std::string>{"b1"});
    popup->InsertElement<ButtonElementData>(ButtonInfo("Last", "", nullptr), true, false);
    // The insert is read a frame later, when the new row has to be the last of the active ones.
    engine().Tick();
    EXPECT_EQ(list->ActiveElements().back()->info.tittle, "Last");
}

TEST_F(ListPopupTest, AMirroredViewFollowsItsListInTheSameFrame) {
    OpenEventList(50);
    RectTransform* header = RectTransform::Create("Header", popup->UI()->BackgroundRect());
    header->sizeDelta = {200, 30};
    auto* headerScroll = header->gameObject->AddComponent<ScrollRect>();
    headerScroll->vertical = true;
    headerScroll->horizontal = false;
    RectTransform* headerContent = RectTransform::Create("Content", header);
    // Anchored along the top edge with the pivot at the top, so the content hangs down from there
    // and its sizeDelta height of 600 is its real height.
    headerContent->SetAnchors({0, 1}, {1, 1});
    headerContent->pivot = {0.5f, 1};
    headerContent->sizeDelta = {0, 600};
    headerScroll->content = headerContent;
    header->gameObject->AddComponent<MirrorRect>()->Other = ListScroll();
    engine().Tick();
    // ScrollTo counts from the top, while the normalised position is 1 at the top, so 0.25 reads
    // as 0.75. The two contents differ in height, which is why the normalised positions are
    // compared and not distances. Only one tick follows, so the mirror may not lag a frame behind.
    ScrollTo(0.25f);
    engine().Tick();
    EXPECT_NEAR(headerScroll->VerticalNormalizedPosition(),
                ListScroll()->VerticalNormalizedPosition(), 1e-3);
    EXPECT_NEAR(headerScroll->VerticalNormalizedPosition(), 0.75f, 1e-3);
}

// The tab popup, its tabs each carrying their own action.
class TabPopupTest : public PopupTest {
protected:
    HorizontalDynamicScroll* popup = HorizontalDynamicScroll::Instance();

    void Open() {
        std::vector<ButtonData> tabs;
        for (int i = 0; i < 4; ++i)
            tabs.emplace_back("Tab " + std::to_string(i),
                              [this](int placement) { Choose(placement); });
        // The tabs are captured by value, so the callback has its own list whenever the popup runs
        // it. Choosing the first tab comes after the request, because marking needs the tabs to
        // exist.
        popup->ExternalOpen([this, tabs] {
            popup->RequestVertical(tabs, nullptr);
            Choose(0);
        });
        Animate();
    }
    // The screen's side of a tab press: mark it and show its items.
    void Choose(int placement) {
        log.push_back("tab " + std::to_string(placement));
        // The popup does not mark a pressed tab by itself in these tests; the tab's action does it
        // here. Tab n then shows n + 1 items, so the length of the list also tells which tab was
        // chosen.
        popup->VerticalHandler()->OnSelectElement(placement);
        std::vector<ButtonInfo> items;
        for (int i = 0; i <= placement; ++i)
            items.emplace_back("Tab " + std::to_string(placement) + " item " + std::to_string(i),
                               "", nullptr);
        popup->RequestWindow<ButtonElementData>(items, nullptr);
    }
    // A tab counts as marked only if its flag and its picture agree, so a change to just one of
    // them shows up as unmarked.
    std::vector<bool> Marked() {
        std::vector<bool> out;
        for (const auto& tab : popup->VerticalHandler()->ActiveElements())
            out.push_back(tab->Selected && tab->icon->sprite.name == "ui/tab-selected");
        return out;
    }
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        // Cleared rows may remain in the list as null or inactive entries, so both are skipped and
        // only titles on screen are returned.
        for (const auto& row : popup->GetData<ButtonElementData>()->ActiveElements())
            if (row && row->gameObject->ActiveInHierarchy()) out.push_back(row->info.tittle);
        return out;
    }
};

TEST_F(TabPopupTest, ATabMarksItselfAloneAndShowsItsItems) {
    Open();
    EXPECT_EQ(Marked(), (std::vector<bool>{true, false, false, false}));
    GameObject* third = popup->VerticalHandler()->ActiveElements().at(2)->gameObject;
    ASSERT_TRUE(UI::Click(third));
    EXPECT_EQ(log.back(), "tab 2");
    EXPECT_EQ(Marked(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Tab 2 item 0", "Tab 2 item 1", "Tab 2 item 2"}));
    // Calling the handler directly moves the mark without running the tab's action. An index
    // outside the four tabs, such as 9, takes the mark off and sets no other.
    popup->VerticalHandler()->OnSelectElement(0);
    EXPECT_EQ(Marked(), (std::vector<bool>{true, false, false, false}));
    popup->VerticalHandler()->OnSelectElement(9);
    EXPECT_EQ(Marked(), (std::vector<bool>{false, false, false, false}));
    // Tabs are spaced 20 apart, not the popup's 2.
    EXPECT_FLOAT_EQ(popup->VerticalHandler()->SpaceBetweenElements(), 20);
}

TEST_F(TabPopupTest, AnotherListClearsTheFirstsRowsAndBothComponentsStay) {
    Open();
    // The new list replaces what is shown, but the button list component stays on its holder. The
    // request further down uses it again, which is why one component is found and not two.
    popup->RequestWindow<EventTemplateManager>(Events(2), nullptr);
    EXPECT_TRUE(Items().empty());
    GameObject* holder = popup->_ui->ScrollHorizontal();
    EXPECT_NE(holder->GetComponent<ButtonElementData>(), nullptr);
    // The list is added before its row template is looked for, and stays.
    EXPECT_NE(popup->GetData<EventTemplateManager>(), nullptr);
    popup->RequestWindow<ButtonElementData>({ButtonInfo("Again", "", nullptr)}, nullptr);
    EXPECT_EQ(Items(), std::vector<std::string>{"Again"});
    EXPECT_EQ(holder->GetComponents<ButtonElementData>().size(), 1u);
}

TEST_F(TabPopupTest, TheBackButtonClicksClosesAndThenCallsBack) {
    Open();
    popup->ConfigureBackButton(Note("back"));
    GameObject* back = UI::Find(popup->gameObject, "Window/Background/Back");
    int sounds = ClickSounds();
    ASSERT_TRUE(UI::Click(back));
    EXPECT_EQ(ClickSounds(), sounds + 1);
    EXPECT_FALSE(popup->Oppened);
    // The log already holds the tab chosen on opening, so the check is on the last entry and not
    // on an empty log.
    EXPECT_NE(log.back(), "back");
    Animate();
    EXPECT_EQ(log.back(), "back");
    EXPECT_FALSE(Dimmed());
}

// Two popups, one opened over the other, closed in either order.
TEST_F(ListPopupTest, PopupsOverEachOtherCloseInEitherOrderWithEveryCallbackAndNoDimLeft) {
    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "the list closes first" : "the dialog closes first");
        // Both rounds share one log and one popup, so the second must start with no entries from
        // the first.
        log.clear();
        OpenEventList(5);
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        dialog->OnNotice("Sure?", "Leave the list", nullptr, Note("dialog opened"));
        EXPECT_EQ(log, std::vector<std::string>{"dialog opened"}) << "the overlay was up already";
        EXPECT_TRUE(PopupShown());
        EXPECT_TRUE(DialogShown());
        // The two closes are kept as functions so that the same checks run in both orders.
        std::function<void()> closeList = [&] { popup->ExternalClose(Note("list closed")); };
        std::function<void()> closeDialog = [&] { dialog->Close(Note("dialog closed")); };
        (listFirst ? closeList : closeDialog)();
        // The dimming belongs to both popups together: closing one may not remove it while the
        // other is open.
        EXPECT_TRUE(Dimmed());
        EXPECT_TRUE(listFirst ? DialogShown() : PopupShown()) << "the other one stays";
        (listFirst ? closeDialog : closeList)();
        // The second close starts while the first is still running, and both callbacks must still
        // arrive. They are searched for instead of compared in order, because the order changes
        // with the round.
        Animate();
        EXPECT_NE(std::find(log.begin(), log.end(), "list closed"), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), "dialog closed"), log.end());
        EXPECT_FALSE(Dimmed());
        EXPECT_FALSE(PopupShown());
        EXPECT_FALSE(DialogShown());
        EXPECT_FALSE(PopupCanvasShown());
    }
}

}  // namespace
