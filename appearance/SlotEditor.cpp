/*
 * Edits one existing slot: a menu in the shared dialog leads to a text input for name or
 * description, or to a scroll list for alignment or vocation. The two windows are used in turn,
 * and each next screen is opened from the close callback of the one before it. An accepted edit is
 * written through UserData by slot id, then the window closes, a wait box and an optional
 * interstitial follow, and last the edit callback runs. Cancelling or going back leads to the menu
 * again with nothing written. Handles captured in the callbacks are tested when they run, as the
 * editor or window may be gone by then.
 */
#include "appearance/SlotEditor.h"

#include "appearance/RaceObject.h"
#include "appearance/SlotManager.h"
#include "appearance/SlotScreenParts.h"
#include "core/CustomCharacter.h"
#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserAbilityInventory.h"
#include "core/UserData.h"
#include "core/UserTransformationInventory.h"
#include "core/VocationProperty.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleButtonSettings.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleWindow.h"

namespace {

using slot_screens::ButtonSound;
using slot_screens::Hub;
using slot_screens::Length;
using slot_screens::Settings;
using slot_screens::Slots;
using slot_screens::T;

constexpr int kVisibleChoices = 3;
constexpr float kOptionsWidth = 180;
constexpr float kOptionWidth = 100;
// Before the interstitial, behind the wait box.
constexpr float kAdvertDelay = 1;

}  // namespace

// The slot has to be stored before the menu is built, because CreateOptions does nothing without
// one. The edit callback runs after a name, alignment or vocation change and receives this same
// slot pointer.
void SlotEditor::Request(std::shared_ptr<CustomCharacter> slot, SlotAction onEdit) {
    targetSlot = std::move(slot);
    onEditSlot = std::move(onEdit);
    CreateOptions();
}

// Builds the menu from scratch each time, both on the first request and on the way back from an
// input or a list, so the vocation entry follows what is on offer at that moment.
void SlotEditor::CreateOptions() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog || !targetSlot) return;
    platform::Handle<SlotEditor> self(this);
    platform::Handle<FlexibleWindow> box(dialog);
    dialog->ExternalOpen([self, box] {
        SlotEditor* editor = self.Get();
        FlexibleWindow* dialog = box.Get();
        if (!editor || !dialog) return;
        // The dialog is shared with other screens and may still hold their elements, so it is
        // emptied before the menu is laid out.
        dialog->Clear();
        dialog->ConfigureTittle(T("slotEditor"));
        // The vocations on offer now; the vocation editor gets this list.
        GameSettings* settings = Settings();
        auto vocations = settings ? SharedCopies(settings->GetAvaiableVocations())
                                  : std::vector<std::shared_ptr<const VocationProperty>>{};
        // Makes one menu button. Its handler closes the dialog and opens the chosen editor only
        // from the close callback, because the name and description inputs use this same dialog
        // and must not be put into a menu that is still closing.
        auto option = [self, box](const char* key, std::function<void(SlotEditor&)> open) {
            return std::make_shared<FlexibleButtonSettings<FlexibleGridButton>>(
                T(key), platform::Sprite{}, [self, box, open] {
                    if (FlexibleWindow* d = box.Get())
                        d->Close([self, open] {
                            if (SlotEditor* e = self.Get()) open(*e);
                        });
                });
        };
        FlexibleGridSettings grid(kOptionWidth, 1);
        grid.OverrideTextSettings(
            TextSettings(platform::TextAlignment::Center, 11, platform::Color::White()));
        grid.Insert({option("name", [](SlotEditor& e) { e.OnChooseEditName(); }),
                     option("description", [](SlotEditor& e) { e.OnChooseEditDescription(); }),
                     option("alignment", [](SlotEditor& e) { e.OnChooseEditAlignment(); })});
        // A single vocation leaves nothing to change, so the menu then has three entries; with two
        // or more it has four. The list is captured by value, which keeps the positions in the
        // editor equal to those counted here.
        if (vocations.size() > 1)
            grid.Insert({option(
                "vocation", [vocations](SlotEditor& e) { e.OnChooseEditVocation(vocations); })});
        dialog->RequestElement<FlexibleGrid, FlexibleGridSettings, FlexibleGridButton>(grid);
        dialog->Configure(kOptionsWidth);
        dialog->ConfigureCloseButton([box] {
            if (FlexibleWindow* d = box.Get()) d->Close(nullptr);
        });
    });
}

// Shows an error in the shared dialog. The callers pass as `again` a function that reopens the
// input the text came from, so the player can try once more.
void SlotEditor::Notice(const std::string& message, std::function<void()> again) {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->OnNotice("Error", message, std::move(again), nullptr);
}

// Cancel path of both text inputs: closes the input and shows the menu again without touching the
// slot.
void SlotEditor::CloseInput() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotEditor> self(this);
    dialog->Close([self] {
        if (SlotEditor* e = self.Get()) e->CreateOptions();
    });
}

// ---- name and description -----------------------------------------------------------------------

void SlotEditor::OnChooseEditName() {
    ButtonSound();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotEditor> self(this);
    // The limits travel inside the settings and come back with the typed text, so the check in
    // OnInputCharacterName uses the same bounds the input was given.
    FlexibleInputSettings settings(
        T("name"), SlotManager::kNameMin, SlotManager::kNameMax, "",
        [self](const std::string& text, const FlexibleInputSettings& input) {
            if (SlotEditor* e = self.Get()) e->OnInputCharacterName(text, input);
        });
    dialog->RequestInput(
        T("name"), T("insertName"), settings,
        [self] {
            if (SlotEditor* e = self.Get()) e->CloseInput();
        },
        nullptr);
}

void SlotEditor::OnInputCharacterName(const std::string& text,
                                      const FlexibleInputSettings& settings) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog || !targetSlot) return;
    platform::Handle<SlotEditor> self(this);
    auto again = [self] {
        if (SlotEditor* e = self.Get()) e->OnChooseEditName();
    };
    const int length = Length(text);
    const int minimum = settings.MinCharacter(), maximum = settings.MaxCharacter();
    // Both bounds are allowed values: with limits of 3 and 12, say, lengths 3 and 12 pass while 2
    // and 13 bring the notice.
    if (length < minimum || length > maximum) {
        // The notice is shown from the close callback because it uses the same dialog as the
        // input. The limits are copied into the lambda, since the settings are only a reference
        // that may not outlive this call.
        dialog->Close([self, again, minimum, maximum] {
            if (SlotEditor* e = self.Get())
                e->Notice(SlotManager::LengthNotice(minimum, maximum), again);
        });
        return;
    }
    // One refused character anywhere in the name is enough to reject it. This comes after the
    // length check, so a name that breaks both rules gets the length notice.
    if (text.find_first_of(SlotManager::kRefusedInName) != std::string::npos) {
        dialog->Close([self, again] {
            if (SlotEditor* e = self.Get()) e->Notice(T("insertRegisterError2"), again);
        });
        return;
    }
    if (UserData* slots = Slots()) slots->ChangeName(targetSlot->slotId, text);
    // The name is already written at this point; the closing, the advert and the callback only
    // follow it, so the hub is told last.
    dialog->Close([self] {
        if (SlotEditor* e = self.Get())
            e->AdvertEnding([self] {
                SlotEditor* editor = self.Get();
                if (editor && editor->onEditSlot) editor->onEditSlot(editor->targetSlot);
            });
    });
}

void SlotEditor::OnChooseEditDescription() {
    ButtonSound();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotEditor> self(this);
    FlexibleInputSettings settings(
        T("description"), SlotManager::kDescriptionMin, SlotManager::kDescriptionMax, "",
        [self](const std::string& text, const FlexibleInputSettings& input) {
            if (SlotEditor* e = self.Get()) e->OnInputCharacterDescription(text, input);
        });
    dialog->RequestInput(
        T("description"), T("insertDescription"), settings,
        [self] {
            if (SlotEditor* e = self.Get()) e->CloseInput();
        },
        nullptr);
}

void SlotEditor::OnInputCharacterDescription(const std::string& text,
                                             const FlexibleInputSettings& settings) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog || !targetSlot) return;
    platform::Handle<SlotEditor> self(this);
    const int length = Length(text);
    const int minimum = settings.MinCharacter(), maximum = settings.MaxCharacter();
    // Same inclusive limits and same route as for the name: close, show the notice, then reopen
    // the description input.
    if (length < minimum || length > maximum) {
        dialog->Close([self, minimum, maximum] {
            if (SlotEditor* e = self.Get())
                e->Notice(SlotManager::LengthNotice(minimum, maximum), [self] {
                    if (SlotEditor* again = self.Get()) again->OnChooseEditDescription();
                });
        });
        return;
    }
    if (UserData* slots = Slots()) slots->ChangeDescription(targetSlot->slotId, text);
    // The hub's texts show no description: it is not told.
    dialog->Close([self] {
        if (SlotEditor* e = self.Get()) e->AdvertEnding(nullptr);
    });
}

// ---- alignment and vocation ---------------------------------------------------------------------

void SlotEditor::OnChooseEditAlignment() {
    GameSettings* settings = Settings();
    // Without settings, a slot or a known race this stays null; the list then opens with no rows,
    // and the handler below refuses to apply anything.
    std::shared_ptr<const RaceObject> race =
        settings && targetSlot ? settings->FindRace(targetSlot->raceId) : nullptr;
    std::vector<GenericData> rows;
    if (race)
        for (const AlignmentProperty& alignment : race->alignmentDatabase)
            rows.push_back(GenericData(race, &alignment));
    platform::Handle<SlotEditor> self(this);
    // Capturing the race keeps its alignment list alive while the popup is open, so the rows'
    // pointers stay valid and the index still refers to the list that was shown.
    CustomDynamicWindow(T("alignment"), rows, [self, race](int index) {
        SlotEditor* editor = self.Get();
        // Checked again here because the button is pressed some time after the list was built,
        // when the editor or its slot may have gone.
        if (!editor || !race || !editor->targetSlot || index < 0 ||
            index >= static_cast<int>(race->alignmentDatabase.size()))
            return;
        // The slot stores the alignment's id and not its place in the list: if the first row has
        // id 7, index 0 writes 7.
        if (UserData* slots = Slots())
            slots->ChangeAlignment(editor->targetSlot->slotId,
                                   race->alignmentDatabase[static_cast<size_t>(index)].id);
        editor->RequestClose(true);
    });
}

void SlotEditor::OnChooseEditVocation(
    std::vector<std::shared_ptr<const VocationProperty>> vocations) {
    platform::Handle<SlotEditor> self(this);
    CustomDynamicWindow(T("vocation"), GetGenericData(vocations), [self, vocations](int index) {
        SlotEditor* editor = self.Get();
        if (!editor || !editor->targetSlot || index < 0 ||
            index >= static_cast<int>(vocations.size()) || !vocations[static_cast<size_t>(index)])
            return;
        const ::Vocation vocation = vocations[static_cast<size_t>(index)]->vocation;
        platform::Log::Info("vocation ", static_cast<int>(vocation));
        // What the old vocation allowed goes before the slot takes the new one.
        if (auto* transformation = UserTransformationInventory::instance.Get())
            transformation->ClearTransformation();
        // Clear receives the new vocation, not the one being left.
        if (auto* abilities = UserAbilityInventory::instance.Get()) abilities->Clear(vocation);
        if (UserData* slots = Slots())
            slots->ChangeVocation(editor->targetSlot->slotId, static_cast<int>(vocation));
        editor->RequestClose(true);
    });
}

// Opens the scroll popup for one choice. Tapping a row only highlights it and offers an apply
// button; `onApply` runs when that button is pressed, so the player can change the choice freely
// before anything is written.
void SlotEditor::CustomDynamicWindow(const std::string& tittle,
                                     const std::vector<GenericData>& rows,
                                     std::function<void(int index)> onApply) {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return;
    popup->RegisterTemplate(TemplateSlotElement::kTemplateName);
    popup->SetHorizontal();
    popup->OverrideLimit(Limit::ElementCount, kVisibleChoices);
    popup->OverrideOffset({0, 20});
    if (ScrollWindowController* window = popup->Window())
        window->OverrideScrollOffset({0, 0}, OverrideVector::Y);
    platform::Handle<SlotEditor> self(this);
    platform::Handle<DynamicScrollWindow> list(popup);
    // Drops what an earlier list left behind, so that the first tap here does not reset a row of
    // the previous list.
    applyButton.reset();
    selectedElement.Reset();
    popup->ExternalOpen([self, list, tittle, rows, onApply = std::move(onApply)] {
        SlotEditor* editor = self.Get();
        DynamicScrollWindow* popup = list.Get();
        if (!editor || !popup) return;
        popup->Request(editor->windowHeight, false);
        // Leaving by the back button brings up the menu without calling `onApply`, so the slot
        // keeps its values.
        popup->ConfigureBackButton([self] {
            if (SlotEditor* e = self.Get()) e->CreateOptions();
        });
        if (popup->UI()) popup->UI()->SetTittle(tittle);
        popup->RequestWindow<TemplateSlotElementManager>(
            rows,
            [self, list, onApply](const GenericData&, int index) {
                SlotEditor* e = self.Get();
                DynamicScrollWindow* p = list.Get();
                if (!e || !p) return;
                e->OnSelectElement(index);
                // The button is replaced at each tap because its handler holds the index by value.
                // After taps on row 0 and then row 2, only the second button remains and it
                // applies 2.
                p->ClearFlexibleButtonData();
                e->applyButton = std::make_shared<FlexibleButtonData>(
                    T("apply"), [onApply, index] { onApply(index); }, true);
                p->ConfigureFlexibleButton({e->applyButton});
            },
            true);
        popup->Centralize();
    });
}

void SlotEditor::OnSelectElement(int index) {
    ButtonSound();
    // The old row is reset before the new one is highlighted; in the other order, a second tap on
    // the same row would leave it without its highlight.
    if (TemplateSlotElement* previous = selectedElement.Get()) previous->ResetComponent();
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    TemplateSlotElement* row =
        popup ? popup->GetElement<TemplateSlotElementManager>(index) : nullptr;
    selectedElement = row;
    if (row) row->OnSelect();
}

// Returns to the menu through the close callback of the window in use, where the flag picks the
// scroll popup or the dialog. If that window does not exist there is nothing to wait for, and the
// menu is requested directly.
void SlotEditor::RequestPreviousWindow(bool isDynamicWindow) {
    platform::Handle<SlotEditor> self(this);
    auto options = [self] {
        if (SlotEditor* e = self.Get()) e->CreateOptions();
    };
    if (isDynamicWindow) {
        if (DynamicScrollWindow* popup = DynamicScrollWindow::Instance())
            return popup->ExternalClose(options);
    } else if (FlexibleWindow* dialog = FlexibleWindow::Instance()) {
        return dialog->Close(options);
    }
    options();
}

// Ends a finished edit. It picks the window as RequestPreviousWindow does, but goes on to the
// advert and the edit callback instead of the menu. The advert step opens the dialog, so it starts
// only after the current window has closed, or at once if there is none.
void SlotEditor::RequestClose(bool isDynamicWindow) {
    platform::Handle<SlotEditor> self(this);
    auto ending = [self] {
        if (SlotEditor* e = self.Get())
            e->AdvertEnding([self] {
                SlotEditor* editor = self.Get();
                if (editor && editor->onEditSlot) editor->onEditSlot(editor->targetSlot);
            });
    };
    if (isDynamicWindow) {
        if (DynamicScrollWindow* popup = DynamicScrollWindow::Instance())
            return popup->ExternalClose(ending);
    } else if (FlexibleWindow* dialog = FlexibleWindow::Instance()) {
        return dialog->Close(ending);
    }
    ending();
}

// Waits for the delay and then asks for the interstitial, passing `onEvent` on as its
// continuation. When no advert handler is connected, that is reported and `onEvent` runs directly,
// so the edit still reaches its end without adverts.
void SlotEditor::GenericTimer(std::function<void()> onEvent) {
    platform::Handle<SlotEditor> self(this);
    StartWait(kAdvertDelay, [self, onEvent = std::move(onEvent)] {
        SlotEditor* editor = self.Get();
        if (!editor) return;
        if (editor->requestInterstitial)
            editor->requestInterstitial(onEvent);
        else {
            // No advert can be shown: as with none loaded.
            platform::ReportUnconnected(editor->requestInterstitial.Name());
            if (onEvent) onEvent();
        }
    });
}

// Puts up the dialog's wait box, runs the timer and the advert behind it, and then closes the box
// with `then` as the close callback. `then` may be null, as it is after a description edit.
void SlotEditor::AdvertEnding(std::function<void()> then) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotEditor> self(this);
    platform::Handle<FlexibleWindow> box(dialog);
    dialog->OnNetworkRequest([self, box, then] {
        if (SlotEditor* e = self.Get())
            e->GenericTimer([box, then] {
                // If the dialog has gone during the advert there is no box left to close, so the
                // continuation is called directly and the edit callback is not lost with the
                // window.
                if (FlexibleWindow* d = box.Get())
                    d->Close(then);
                else if (then)
                    then();
            });
    });
}
