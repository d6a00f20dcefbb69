/*
 * Checks the item grid popup: how it sizes itself, what its cells show, and how it closes. A test
 * sets any one-shot options on the grid or menu, shows a set of cells, and reads the pooled cell
 * objects that are active. Closing can come from a picked cell, the back button or a timer, and
 * the close callback writes to the shared log after the exit animation. Options meant for one
 * request must be gone by the next, which several tests prove by opening the grid a second time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/SelectElementSettings.h"
#include "tests/ui/PopupFixture.h"
#include "ui/FlexibleWindow.h"
#include "ui/SelectElementMenu.h"

using namespace platform;
using testing_support::PopupTest;

namespace {

// A selection screen over names: each becomes a cell that reports its name and closes the grid.
class NameSelection : public BaseSelectElement<std::string> {
public:
    // Not owned: the test's vector has to outlive any click that reaches this screen. Null means
    // picks are not recorded.
    std::vector<std::string>* chosen = nullptr;

    void OnSelectElement(const std::string& name) override {
        if (chosen) chosen->push_back(name);
        // The pick is recorded before the close, so it is kept whatever closing does to the
        // screen.
        SelectElementMenu::Instance()->Close(nullptr);
    }
    std::vector<SelectElementData> CreateInventory(const std::vector<std::string>& data) override {
        std::vector<SelectElementData> cells;
        // The cells' actions hold a handle, not this pointer, so a cell pressed after the screen
        // is destroyed does nothing.
        platform::Handle<NameSelection> self(this);
        for (const std::string& name : data) {
            SelectElementData cell(1, name, "icons/preset-aiko", false);
            cell.RegisterEvent<std::string>(name, [self](const std::string& picked) {
                if (NameSelection* screen = self.Get()) screen->OnSelectElement(picked);
            });
            cells.push_back(cell);
        }
        return cells;
    }
};

class ItemGridTest : public PopupTest {
protected:
    ItemGridTest() {
        // The window is made on the first request; tests set its one-shot fields before that.
        if (!menu->Grid()) menu->CreateGrid();
    }

    // This initializer runs before the constructor's body, which is why the body can already use
    // the menu.
    SelectElementMenu* menu = SelectElementMenu::Instance();

    void Show(const std::vector<SelectElementData>& cells) {
        // The cells are copied into the request, so callers may pass a temporary such as Cells(4).
        menu->RequestWindow(Note("closed"), [this, cells] { menu->Grid()->Request(cells); });
        Animate();
    }
    // Amounts and titles both count from 0, and no action is registered on these cells.
    static std::vector<SelectElementData> Cells(int n) {
        std::vector<SelectElementData> out;
        for (int i = 0; i < n; ++i) out.emplace_back(i, "Cell " + std::to_string(i), "", true);
        return out;
    }
    std::vector<SelectElementObject*> ShownCells() {
        std::vector<SelectElementObject*> out;
        // The pool keeps cells from earlier requests, so unused ones are told apart by being
        // switched off.
        for (const auto& cell : menu->Grid()->poolComponents)
            if (cell && cell->gameObject->ActiveInHierarchy()) out.push_back(cell.Get());
        return out;
    }
    GameObject* Back() { return menu->Grid()->backButton->gameObject; }
    bool GridShown() { return Shown(menu->animationParam.Object()); }
    const SelectElementSettings& Theme() { return SelectElementGrid::Settings(); }
};

// The content is n cells and n - 1 gaps wide: three items take 3 * 80 + 2 * 6 = 252. The window
// adds 40 on each side, giving 332. One item would need 160 and is raised to the minimum of 220.
// Twelve items stay five columns wide and wrap to three rows.
TEST_F(ItemGridTest, TheWindowFitsOneRowOrSeveralAsTheItemsNeed) {
    struct Case {
        const char* name;
        int items;
        bool oneRow;
        float contentWidth;  // w
        float windowWidth;   // W
        int rows;
    };
    // Cells 80 x 80 spaced 6, 5 columns, padding 40, at least 220 wide.
    const Case cases[] = {
        {"one item", 1, true, 80, 220, 1},
        {"three items", 3, true, 252, 332, 1},
        {"a full row", 5, true, 424, 504, 1},
        {"twelve items", 12, false, 424, 504, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(Cells(c.items));
        SelectElementGrid* grid = menu->Grid();
        ::WindowSettings geometry = c.oneRow ? grid->minSettings : grid->maxSettings;
        RectTransform* window = grid->windowRect.Get();
        RectTransform* scroll = grid->scrollRect.Get();
        EXPECT_EQ(static_cast<int>(ShownCells().size()), c.items);
        // The theme's background padding comes on top of the window's computed size, in both
        // directions.
        EXPECT_NEAR(window->sizeDelta.x, c.windowWidth + Theme().BackgroundPadding().x, 1e-3);
        EXPECT_NEAR(window->sizeDelta.y, geometry.windowY + Theme().BackgroundPadding().y, 1e-3);
        EXPECT_NEAR(window->anchoredPosition.y, geometry.windowPosY, 1e-3);
        EXPECT_NEAR(scroll->sizeDelta.x, c.contentWidth, 1e-3);
        EXPECT_NEAR(scroll->sizeDelta.y, geometry.scrollY + (c.oneRow ? 0 : 12), 1e-3);
        // Every row counts its cell and a full gap, the last row too: three rows make 3 * 86 =
        // 258.
        EXPECT_NEAR(grid->groupContent->sizeDelta.y, c.rows * 86.f, 1e-3);
        menu->Close(nullptr);
        Animate();
    }
}

TEST_F(ItemGridTest, CellsShowAmountsTitlesAndFramesForOneRequestOnly) {
    std::vector<SelectElementData> cells = Cells(3);
    cells[0] = SelectElementData(3, "Bean", "items/green-bean", true);
    // The last argument turns the amount text on or off: with false the cell shows no amount,
    // although its amount is 3.
    cells[1] = SelectElementData(3, "Cape", "", false);
    cells[2] = SelectElementData(3, "Gift", "", true);
    // An override text replaces the number 3 in the display.
    cells[2].OverrideAmountText = "x2";
    cells[2].OverrideFrameColor = {1, 0, 0, 1};
    cells[2].AmountTextSettings = TextMeshSettings({1, 2, 3, 4}, 16, TextAlignment::Left);
    // This holds for one request, so it is set before Show; the second request below must come out
    // without titles.
    menu->Grid()->ShowTittle = true;
    Show(cells);
    std::vector<SelectElementObject*> shown = ShownCells();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->amount_text->text, "3");
    EXPECT_EQ(shown[1]->amount_text->text, "");
    EXPECT_EQ(shown[2]->amount_text->text, "x2");
    EXPECT_EQ(shown[0]->tittle_text->text, "Bean");
    EXPECT_EQ(shown[2]->frame_image->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(shown[2]->amount_text->fontSize, 16);
    EXPECT_FLOAT_EQ(shown[2]->amount_text->margins.top, 2);
    EXPECT_EQ(shown[0]->icon_image->sprite.name, "items/green-bean");
    EXPECT_EQ(shown[0]->background_image->sprite.name, Theme().GridElementBackgroundSprite().name);
    // Without an action a cell cannot be pressed.
    EXPECT_FALSE(UI::Click(shown[0]->gameObject));
    menu->Close(nullptr);
    Animate();

    // The same cells again: the white override sets the frame back, titles are off again.
    Show(Cells(3));
    shown = ShownCells();
    EXPECT_EQ(shown[2]->frame_image->color, Color::White());
    EXPECT_EQ(shown[0]->tittle_text->text, "");
    // Both requests needed three cells, so a larger pool would mean the second one made new
    // objects.
    EXPECT_EQ(menu->Grid()->poolComponents.size(), 3u) << "cells are reused";
}

TEST_F(ItemGridTest, ASelectionScreenOpensItsItemsAndAPickedCellCallsBackAndCloses) {
    auto* screen = GameObject::Create("Names")->AddComponent<NameSelection>();
    std::vector<std::string> chosen;
    screen->chosen = &chosen;
    screen->SetTittle("Pick one");
    screen->ShowTittle(true);
    // The overrides go in before Open so that they apply to the request it makes: cells of 60 x 60
    // in three columns, with icons of 30 x 30.
    screen->OverrideSettings(SelectElementGridSettings(60, 60, 3));
    screen->OverrideSettings(SelectElementObjectSettings(30, 30));
    screen->Open({"Aiko", "Brann", "Cid", "Dara"}, nullptr);
    Animate();
    EXPECT_TRUE(GridShown());
    EXPECT_EQ(menu->_ui->tittle_Text->PlainText(), "Pick one");
    std::vector<SelectElementObject*> shown = ShownCells();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(menu->Grid()->group->cellSize, (Vector2{60, 60}));
    EXPECT_EQ(menu->Grid()->group->constraintCount, 3);
    EXPECT_EQ(shown[1]->icon_image->Rect()->sizeDelta, (Vector2{30, 30}));
    EXPECT_EQ(shown[1]->tittle_text->text, "Brann");
    // The click runs the whole chain: the cell's action reaches OnSelectElement, which records the
    // name and closes the menu.
    ASSERT_TRUE(UI::Click(shown[1]->gameObject));
    EXPECT_EQ(chosen, std::vector<std::string>{"Brann"});
    // The grid is hidden in the same call as the click, while the dimming overlay is checked after
    // the exit animation has run.
    EXPECT_FALSE(GridShown());
    EXPECT_FALSE(menu->Openned);
    Animate();
    EXPECT_FALSE(Dimmed());
}

TEST_F(ItemGridTest, TheBackButtonClicksRestoresTheGridAndClosesThenCallsBack) {
    // Set for one request: the cells become 50 x 50 here, and closing has to clear the option and
    // bring the default 80 x 80 back.
    menu->Grid()->GridSettings = SelectElementGridSettings(50, 50, 2);
    Show(Cells(4));
    EXPECT_EQ(menu->Grid()->group->cellSize, (Vector2{50, 50}));
    // Sounds are compared with a count taken just before the click, so earlier ones do not matter.
    int sounds = ClickSounds();
    ASSERT_TRUE(UI::Click(Back()));
    EXPECT_EQ(ClickSounds(), sounds + 1);
    EXPECT_EQ(menu->Grid()->group->cellSize, (Vector2{80, 80}));
    EXPECT_FALSE(menu->Grid()->GridSettings.has_value());
    EXPECT_FALSE(GridShown());
    // The window is already hidden here, but its callback waits for the exit animation.
    EXPECT_TRUE(log.empty());
    Animate();
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
}

TEST_F(ItemGridTest, AnAutomaticCloseHidesTheBackButtonClosesAfterASecondAndHoldsOnce) {
    // The flag is used up by the next Show, which is why it reads false right after.
    menu->AutomaticClose = true;
    Show(Cells(2));
    EXPECT_FALSE(Shown(Back()));
    EXPECT_FALSE(menu->AutomaticClose);
    // Half a second is short of the one-second delay, and the further 0.8 takes the total past it.
    engine().RunFor(0.5);
    EXPECT_TRUE(GridShown());
    engine().RunFor(0.8);
    EXPECT_FALSE(GridShown());
    Animate();
    EXPECT_EQ(log, std::vector<std::string>{"closed"});
    Show(Cells(2));
    EXPECT_TRUE(Shown(Back()));
    // Twice the delay passes on the second opening, so a flag or timer left over from the first
    // would have closed the grid by now.
    engine().RunFor(2);
    EXPECT_TRUE(GridShown());
}

TEST_F(ItemGridTest, ClosingEarlyCancelsTheAutomaticCloseSoTheNextPopupKeepsItsCallback) {
    menu->AutomaticClose = true;
    Show(Cells(2));
    // This closes the grid while its timer is still pending.
    menu->Close(nullptr);
    Animate();
    // Within the second, the flow opens the dialog; the late close must not touch it.
    FlexibleWindow::Instance()->OnNotice("Reward", "A bean", nullptr, Note("notice built"));
    // The run goes past the moment the timer was due. The log must not hold "closed", because
    // Close was given no callback of its own and the one from Show is not run either.
    engine().RunFor(1.5);
    EXPECT_EQ(log, std::vector<std::string>{"notice built"});
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(Dimmed());
}

}  // namespace
