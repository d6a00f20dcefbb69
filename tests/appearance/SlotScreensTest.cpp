// The slot screens as a player meets them in the menu scene, through the toolkit's clicks and
// typing: the name and description inputs with their notices, the race, alignment and vocation
// wizard in the list popup, the slot list of cards, and what each leaves stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/RaceObject.h"
#include "appearance/SlotEditor.h"
#include "appearance/SlotManager.h"
#include "appearance/TemplateSlot.h"
#include "appearance/TemplateSlotElement.h"
#include "core/APIDatabase.h"
#include "core/GameContent.h"
#include "core/GameSettings.h"
#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/TransformationElement.h"
#include "core/UserAbilityInventory.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserOutfitInventory.h"
#include "core/UserProfile.h"
#include "core/UserTransformationInventory.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/InventoryElement.h"
#include "tests/support/GameTest.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

using namespace platform;
using testing_support::GameTest;

namespace {

class SlotScreensTest : public GameTest {
protected:
    SlotScreensTest() {
        LoadScene(kMainScene);
        StaticComponents::instance->UserProfile()->SetSocialKey("account-a");
        // Signed in with the account downloaded, as the entry leaves it: the wizard needs no
        // download of the items.
        StaticComponents::instance->APIDatabase()->ItemDataDownloaded = true;
        StaticComponents::instance->UserInventory()->ItemDataDownloaded = true;
        screens = SlotManager::Instance();
    }

    UserData& Slots() { return *StaticComponents::instance->UserData(); }
    FlexibleWindow* Dialog() { return FlexibleWindow::Instance(); }
    DynamicScrollWindow* Popup() { return DynamicScrollWindow::instance.Get(); }
    bool DialogReady() { return Dialog()->IsOpenned && !Dialog()->OnAnimation; }
    InputField* Field() {
        auto* input = Dialog()->gameObject->GetComponentInChildren<FlexibleInput>();
        InputField* field = input ? input->inputField.Get() : nullptr;
        return field && field->gameObject->ActiveInHierarchy() ? field : nullptr;
    }
    // The title of the text input on show, once it has opened; empty otherwise.
    std::string Input() {
        if (!DialogReady() || !Field()) return "";
        return Dialog()->gameObject->GetComponentInChildren<FlexibleInput>()->settings.tittle;
    }
    // The text of the notice on show (a dialog with no input), with its colour tags.
    std::string Notice() {
        if (!DialogReady() || Field() || !Dialog()->textComponent) return "";
        return Dialog()->textComponent->text->text;
    }
    bool WaitFor(const std::function<bool()>& what) { return engine().RunUntil(what, 5); }
    void Type(const std::string& text) {
        ASSERT_NE(Field(), nullptr);
        UI::Type(Field()->gameObject, text);
        UI::Submit(Field()->gameObject);
    }
    void CloseNotice() { ASSERT_TRUE(UI::Click(Dialog()->_ui->CloseButton()->gameObject)); }
    // The popup's title once it is open and still, with rows of class Row listed.
    template <class Manager>
    std::string Step() {
        DynamicScrollWindow* popup = Popup();
        if (!popup || !popup->Oppened || !dynamic_cast<Manager*>(popup->componentInterface.Get()))
            return "";
        return popup->UI()->tittle_text->PlainText();
    }
    std::string WizardStep() { return Step<TemplateSlotElementManager>(); }
    template <class Manager = TemplateSlotElementManager>
    std::vector<std::string> Rows() {
        std::vector<std::string> names;
        auto* list = dynamic_cast<Manager*>(Popup()->componentInterface.Get());
        if (list)
            for (const auto& row : list->ActiveElements())
                if (row) names.push_back(row->tittle_text->PlainText());
        return names;
    }
    void ChooseRow(size_t index) {
        auto* list = dynamic_cast<TemplateSlotElementManager*>(Popup()->componentInterface.Get());
        ASSERT_NE(list, nullptr);
        ASSERT_LT(index, list->ActiveElements().size());
        ASSERT_TRUE(UI::Click(list->ActiveElements()[index]->gameObject));
    }
    FlexibleLayoutButton* Footer() {
        for (const auto& b : Popup()->horizontalButtonData)
            if (b && b->Enabled()) return b.Get();
        return nullptr;
    }
    bool FooterUsable() {
        FlexibleLayoutButton* b = Footer();
        return b && b->button_component->IsInteractable();
    }
    void PressFooter() {
        ASSERT_TRUE(FooterUsable());
        ASSERT_TRUE(UI::Click(Footer()->gameObject));
    }
    void Back() { ASSERT_TRUE(UI::Click(Popup()->UI()->backButton->gameObject)); }
    // Name and description typed as given, up to the wizard's race step.
    void EnterTexts(const std::string& name, const std::string& description) {
        ASSERT_TRUE(WaitFor([&] { return Input() == "Name"; }));
        Type(name);
        ASSERT_TRUE(WaitFor([&] { return Input() == "Description"; }));
        Type(description);
        ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Race"; }));
    }

    SlotManager* screens = nullptr;
};

TEST_F(SlotScreensTest, TheFirstSlotThroughTheInputsAndTheWizard) {
    std::vector<std::shared_ptr<CustomCharacter>> made;
    int calls = 0;
    screens->RequestCreateFirstSlot([&](std::shared_ptr<CustomCharacter> slot) {
        made.push_back(slot);
        ++calls;
    });
    // The welcome notice has no close button and gives way to the name input.
    ASSERT_TRUE(WaitFor([&] { return Notice() == "Let's create your first character."; }));
    EXPECT_FALSE(Dialog()->_ui->CloseButton()->gameObject->ActiveInHierarchy());
    ASSERT_TRUE(WaitFor([&] { return Input() == "Name"; }));

    // Wrong names: each notice's close asks for the name again.
    struct Bad {
        const char* text;
        const char* notice;
    };
    const std::string length =
        "Use between <color=yellow>3</color> and <color=yellow>12</color> characters.";
    // The field itself takes at most 12 characters, so only a short name is too long or short.
    const Bad names[] = {{"Al", length.c_str()},
                         {"A/", length.c_str()},
                         {"Ann/", "The name cannot contain / or <."},
                         {"Ann<b>", "The name cannot contain / or <."}};
    for (const Bad& bad : names) {
        SCOPED_TRACE(bad.text);
        Type(bad.text);
        ASSERT_TRUE(WaitFor([&] { return !Notice().empty(); }));
        EXPECT_EQ(Notice(), bad.notice);
        CloseNotice();
        ASSERT_TRUE(WaitFor([&] { return Input() == "Name"; }));
    }
    Type("Twelve chars");
    ASSERT_TRUE(WaitFor([&] { return Input() == "Description"; }));
    for (const std::string& bad : {std::string("Nine char"), std::string("short")}) {
        Type(bad);
        ASSERT_TRUE(WaitFor([&] { return !Notice().empty(); }));
        EXPECT_EQ(Notice(),
                  "Use between <color=yellow>10</color> and "
                  "<color=yellow>100</color> characters.");
        CloseNotice();
        ASSERT_TRUE(WaitFor([&] { return Input() == "Description"; }));
    }
    // A description may hold both characters a name may not.
    Type("Fights / and <b> alike");
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Race"; }));

    // Race: the footer waits for a row; a second choice replaces the first.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Human", "Tigerman"}));
    EXPECT_FALSE(FooterUsable());
    ChooseRow(1);
    ChooseRow(0);
    EXPECT_EQ(screens->GetRaceProperty()->id, 1);
    PressFooter();
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Alignment"; }));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Good", "Malignant"}));
    EXPECT_FALSE(FooterUsable());
    ChooseRow(1);
    PressFooter();
    // Two vocations every player has: a third step.
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Vocation"; }));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Fighter", "Warrior"}));
    EXPECT_FALSE(FooterUsable());
    ChooseRow(1);
    PressFooter();

    ASSERT_TRUE(WaitFor([&] { return calls > 0 && !Popup()->Oppened; }));
    engine().Tick();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(Slots().CharacterData().size(), 1u);
    const CustomCharacter& slot = *Slots().CharacterData()[0];
    EXPECT_EQ(made[0].get(), &slot);
    EXPECT_EQ(slot.slotId, 1);
    EXPECT_EQ(slot.characterName, "Twelve chars");
    EXPECT_EQ(slot.characterDescription, "Fights / and <b> alike");
    EXPECT_EQ(slot.raceId, 1);
    EXPECT_EQ(slot.alignmentId, 2);
    EXPECT_EQ(slot.vocationId, 2);
    EXPECT_EQ(slot.essenceId, 1);
    // Stored: the list and the race's default outfit under the new slot.
    EXPECT_NE(PlayerPrefs::GetString(UserData::SlotListKey()).find("\"Twelve chars\""),
              std::string::npos);
    const RaceObject& human = *StaticComponents::instance->gameSettings->GetRace(1);
    EXPECT_EQ(SlotSettings::Read(UserOutfitInventory::kKey, 1),
              WriteInventoryElements(UserOutfitInventory::DefaultOutfit(human)));
}

TEST_F(SlotScreensTest, BackFromTheWizardClearsTheChoicesAndLeavesIt) {
    screens->Open([](std::shared_ptr<CustomCharacter>) {});
    // No slot yet: the name input at once, without a list.
    EnterTexts("Ann", "A description long enough");
    ChooseRow(0);
    PressFooter();
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Alignment"; }));
    ChooseRow(0);
    PressFooter();
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Vocation"; }));
    Back();
    // Back from the vocation step is the race step, every choice cleared.
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Race"; }));
    EXPECT_EQ(screens->GetRaceProperty(), nullptr);
    EXPECT_EQ(screens->GetAlignmentProperty(), nullptr);
    EXPECT_FALSE(FooterUsable());
    // Back from the race step leaves the wizard; with no slot the name input comes again.
    Back();
    ASSERT_TRUE(WaitFor([&] { return Input() == "Name"; }));
    EXPECT_TRUE(Slots().CharacterData().empty());
}

TEST_F(SlotScreensTest, TheListShowsACardPerSlotAndNewSlotBelowThree) {
    auto make = [&](const char* name) {
        auto slot = Slots().RegisterCharacter(name, "a character of the tests", 1, 1, 1, 1, true);
        UserOutfitInventory::instance->RegisterInventory(
            *StaticComponents::instance->gameSettings->GetRace(1), slot->slotId);
    };
    make("One");
    make("Two");
    std::shared_ptr<CustomCharacter> chosen;
    screens->Open([&](std::shared_ptr<CustomCharacter> slot) { chosen = slot; });
    ASSERT_TRUE(WaitFor([&] { return Step<TemplateSlotManager>() == "Slots"; }));
    EXPECT_EQ(Rows<TemplateSlotManager>(), (std::vector<std::string>{"One", "Two"}));
    ASSERT_NE(Footer(), nullptr);
    EXPECT_EQ(Footer()->tittle_text->PlainText(), "New character");
    // A card's slot goes to the caller, selected.
    auto* cards = dynamic_cast<TemplateSlotManager*>(Popup()->componentInterface.Get());
    ASSERT_TRUE(UI::Click(cards->ActiveElements()[1]->gameObject));
    ASSERT_TRUE(WaitFor([&] { return chosen != nullptr; }));
    EXPECT_EQ(chosen->characterName, "Two");
    EXPECT_EQ(Slots().SelectedSlot(), chosen.get());

    make("Three");
    screens->Open([](std::shared_ptr<CustomCharacter>) {});
    ASSERT_TRUE(WaitFor([&] {
        return Step<TemplateSlotManager>() == "Slots" && !Rows<TemplateSlotManager>().empty();
    }));
    EXPECT_EQ(Rows<TemplateSlotManager>(), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(Footer(), nullptr) << "no fourth slot from the list";
}

// The options dialog's buttons by their labels.
std::vector<FlexibleGridButton*> OptionButtons(FlexibleWindow* dialog) {
    std::vector<FlexibleGridButton*> buttons;
    GameObject* content = UI::Find(dialog->gameObject, "Window/Background/Scroll/Viewport/Content");
    if (!content) return buttons;
    for (int i = 0; i < content->transform.ChildCount(); ++i) {
        GameObject* child = content->transform.GetChild(i)->gameObject;
        auto* grid = child->GetComponent<FlexibleGrid>();
        if (!child->ActiveInHierarchy() || !grid || !grid->Enabled()) continue;
        for (const auto& b : grid->elementData)
            if (b && b->Enabled()) buttons.push_back(b.Get());
    }
    return buttons;
}

TEST_F(SlotScreensTest, TheEditorStoresANewNameAndAVocationWithItsConsequences) {
    auto slot = Slots().RegisterCharacter("Ann", "a character of the tests", 1, 1, 1, 2, true);
    Slots().SetSlot(*slot);
    Slots().Load();
    // Loading reads the list again: the slot to edit is the selected one, as the hub holds it.
    slot = Slots().selectedSlot;
    ASSERT_NE(slot, nullptr);
    // Ability 1 is every vocation's, ability 3 not a fighter's; a transformation level is on.
    ASSERT_TRUE(UserAbilityInventory::instance->EquipByLicense(501, 1));
    ASSERT_TRUE(UserAbilityInventory::instance->EquipByLicense(503, 1));
    UserTransformationInventory::instance->RegisterTransformationIndex(
        StaticComponents::instance->gameSettings->transformations.at(0), 1);
    auto* editor = GameObject::FindObjectOfType<SlotEditor>();
    ASSERT_NE(editor, nullptr);
    int edits = 0;
    auto press = [&](const std::string& label) {
        ASSERT_TRUE(WaitFor([&] {
            if (!DialogReady()) return false;
            for (FlexibleGridButton* b : OptionButtons(Dialog()))
                if (b->tittle_text->PlainText() == label) return UI::Click(b->gameObject);
            return false;
        })) << label;
    };
    editor->Request(slot, [&](std::shared_ptr<CustomCharacter> edited) {
        EXPECT_EQ(edited, slot);
        ++edits;
    });
    // Two vocations on offer: a button for each field.
    ASSERT_TRUE(WaitFor([&] { return DialogReady() && OptionButtons(Dialog()).size() == 4; }));
    press("Name");
    ASSERT_TRUE(WaitFor([&] { return Input() == "Name"; }));
    Type("Bob");
    ASSERT_TRUE(WaitFor([&] { return edits == 1 && !Dialog()->IsOpenned; }));
    EXPECT_EQ(slot->characterName, "Bob");
    EXPECT_NE(PlayerPrefs::GetString(UserData::SlotListKey()).find("\"Bob\""), std::string::npos);

    editor->Request(slot, [&](std::shared_ptr<CustomCharacter>) { ++edits; });
    press("Alignment");
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Alignment"; }));
    ChooseRow(1);
    PressFooter();
    ASSERT_TRUE(WaitFor([&] { return edits == 2 && !Dialog()->IsOpenned; }));
    EXPECT_EQ(slot->alignmentId, 2);

    editor->Request(slot, [&](std::shared_ptr<CustomCharacter>) { ++edits; });
    press("Vocation");
    ASSERT_TRUE(WaitFor([&] { return WizardStep() == "Vocation"; }));
    EXPECT_EQ(Footer(), nullptr) << "no apply before a row is chosen";
    ChooseRow(0);
    ASSERT_NE(Footer(), nullptr);
    EXPECT_EQ(Footer()->tittle_text->PlainText(), "Apply");
    PressFooter();
    ASSERT_TRUE(WaitFor([&] { return edits == 3; }));
    EXPECT_EQ(slot->vocationId, 1);
    EXPECT_TRUE(UserAbilityInventory::instance->AlreadyEquipped(1));
    EXPECT_FALSE(UserAbilityInventory::instance->AlreadyEquipped(3));
    EXPECT_EQ(UserTransformationInventory::instance->GetTransformationData().userTransformations,
              (std::vector<int>{0}));
    // All of it stored: a fresh load gives the same.
    UserAbilityInventory::instance->Load(slot->slotId);
    EXPECT_FALSE(UserAbilityInventory::instance->AlreadyEquipped(3));
    UserTransformationInventory::instance->Load(slot->slotId);
    EXPECT_EQ(UserTransformationInventory::instance->GetTransformationData().userTransformations,
              (std::vector<int>{0}));
}

}  // namespace
