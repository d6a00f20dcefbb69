/*
 * Drives the steps of a new slot through one shared scroll popup, refilling its rows and replacing
 * its footer button at each step instead of opening a window per step. A tap on a row passes the
 * choice to the owner, swaps in an enabled footer button and then highlights the row. The wizard
 * keeps no copy of the choice, so the race and vocation steps ask the owner whether their button
 * starts enabled. Callbacks hold a handle to the wizard and test it when they run, because the
 * popup may call them after the wizard has gone.
 */
#include "appearance/SlotCreator.h"

#include "appearance/ISlotCreator.h"
#include "appearance/RaceObject.h"
#include "appearance/SlotScreenParts.h"
#include "core/GameSettings.h"
#include "core/ItemServiceManager.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/VocationProperty.h"
#include "platform/engine/Log.h"
#include "ui/DynamicScrollWindow.h"

namespace {

using slot_screens::ButtonSound;
using slot_screens::Settings;
using slot_screens::T;

// The popup lists three choices side by side.
constexpr int kVisibleChoices = 3;

// Fetched anew at each use and tested for null by the callers, so a step without a popup skips its
// window work.
DynamicScrollWindow* Popup() {
    return DynamicScrollWindow::Instance();
}

}  // namespace

// Casts across from the Behaviour that the handle watches to the interface. An empty handle gives
// null, so callers must test the result before they use it.
ISlotCreator* SlotCreator::IInterface() const {
    return dynamic_cast<ISlotCreator*>(owner_.Get());
}

std::vector<GenericData> SlotCreator::Races() const {
    GameSettings* settings = Settings();
    return settings ? GetGenericData(settings->RaceDatabase()) : std::vector<GenericData>{};
}

void SlotCreator::Open(Action onClose, Action onFinish, ISlotCreator& owner) {
    onCloseEvent = std::move(onClose);
    onFinishEvent = std::move(onFinish);
    // The owner must also be a Behaviour: for any other class this cast gives null, and
    // IInterface() would then find no owner in any step.
    owner_ = dynamic_cast<platform::Behaviour*>(&owner);
    selectedElement.Reset();
    platform::Handle<SlotCreator> self(this);
    auto open = [self] {
        if (SlotCreator* wizard = self.Get()) wizard->OpenRaceStep();
    };
    // The vocations on offer depend on the items the player owns.
    ItemServiceManager* items = ItemServiceManager::Instance();
    // With no item manager, or with items already in sync, the race step opens at once. Otherwise
    // it is handed to Sync as a callback, which is why it captures a handle and not a bare this.
    if (!items || items->IsSynchonized()) return open();
    items->Sync(open, this);
}

void SlotCreator::OpenRaceStep() {
    DynamicScrollWindow* popup = Popup();
    if (!popup || !popup->RegisterTemplate(TemplateSlotElement::kTemplateName)) return;
    popup->SetHorizontal();
    popup->OverrideLimit(Limit::ElementCount, kVisibleChoices);
    popup->OverrideOffset({0, 20});
    if (ScrollWindowController* window = popup->Window())
        window->OverrideScrollOffset({0, 0}, OverrideVector::Y);
    platform::Handle<SlotCreator> self(this);
    // The window is filled inside the open callback, so the wizard and the popup are both looked
    // up again there instead of being captured as raw pointers.
    popup->ExternalOpen([self] {
        SlotCreator* wizard = self.Get();
        DynamicScrollWindow* popup = Popup();
        if (!wizard || !popup) return;
        popup->Request(wizard->windowHeight, false);
        popup->ConfigureBackButton([self] {
            if (SlotCreator* w = self.Get(); w && w->onCloseEvent) w->onCloseEvent();
        });
        wizard->ConfigureWindow(T("bodyType"), wizard->Races(),
                                [self](const GenericData& row, int index) {
                                    if (SlotCreator* w = self.Get()) w->OnSelectRace(row, index);
                                });
        // An owner that already holds a race gets an enabled button, so the player can go on
        // without tapping a row again.
        ISlotCreator* owner = wizard->IInterface();
        wizard->CreateSelectOption(
            T("select"),
            [self] {
                if (SlotCreator* w = self.Get()) w->RequestAlignment();
            },
            owner && owner->GetRaceProperty());
        popup->Centralize();
    });
}

void SlotCreator::OnSelectRace(const GenericData& /*row*/, int index) {
    ButtonSound();
    GameSettings* settings = Settings();
    ISlotCreator* owner = IInterface();
    const auto& races =
        settings ? settings->RaceDatabase() : std::vector<std::shared_ptr<const RaceObject>>{};
    // The row number is used directly as a position in the race list, so Races() has to offer the
    // races in that same order. An index outside the list or an empty entry is logged and leaves
    // the earlier choice and button as they were.
    if (index < 0 || index >= static_cast<int>(races.size()) || !races[index]) {
        platform::Log::Error("race cant be null");
        return;
    }
    if (owner) owner->OnSelectElement(races[index]);
    platform::Handle<SlotCreator> self(this);
    // Built again because the button's enabled state is passed in when it is created; the handler
    // is the same one the disabled button had.
    CreateSelectOption(
        T("select"),
        [self] {
            if (SlotCreator* w = self.Get()) w->RequestAlignment();
        },
        true);
    // GetElement first puts the previously chosen row back to its default look, so it has to run
    // before OnSelect.
    if (TemplateSlotElement* row = GetElement(index)) row->OnSelect();
}

void SlotCreator::RequestAlignment() {
    ISlotCreator* owner = IInterface();
    if (!owner || !owner->GetRaceProperty()) return;
    platform::Handle<SlotCreator> self(this);
    // The back button returns to the race step, without closing the popup.
    if (DynamicScrollWindow* popup = Popup(); popup && popup->UI()) {
        popup->UI()->OnClickBackButtonEvent = [self] {
            if (SlotCreator* w = self.Get()) w->RequestRace();
        };
        popup->UI()->EnableBackButton(true);
    }
    std::shared_ptr<const RaceObject> race = owner->GetRaceProperty();
    std::vector<GenericData> rows;
    // Each row gets the shared race together with a pointer into its alignment list, so the
    // pointer comes with the object that owns it.
    for (const AlignmentProperty& alignment : race->alignmentDatabase)
        rows.push_back(GenericData(race, &alignment));
    UpdateWindow(T("alignment"), rows, [self](const GenericData& row, int index) {
        if (SlotCreator* w = self.Get()) w->OnSelectAlignment(row, index);
    });
    // Starts disabled even if the owner already holds an alignment; a tap on a row is what enables
    // it.
    CreateSelectOption(
        T("select"),
        [self] {
            if (SlotCreator* w = self.Get()) w->RequestVocation();
        },
        false);
}

void SlotCreator::OnSelectAlignment(const GenericData& /*row*/, int index) {
    ButtonSound();
    ISlotCreator* owner = IInterface();
    std::shared_ptr<const RaceObject> race = owner ? owner->GetRaceProperty() : nullptr;
    if (!race || index < 0 || index >= static_cast<int>(race->alignmentDatabase.size())) {
        platform::Log::Error("alignment cant be null");
        return;
    }
    // This shared_ptr points at the alignment but shares ownership of the race. The owner can keep
    // it without copying the entry, and the whole race stays alive as long as it does.
    owner->OnSelectElement(std::shared_ptr<const AlignmentProperty>(
        race, &race->alignmentDatabase[static_cast<size_t>(index)]));
    platform::Handle<SlotCreator> self(this);
    CreateSelectOption(
        T("select"),
        [self] {
            if (SlotCreator* w = self.Get()) w->RequestVocation();
        },
        true);
    if (TemplateSlotElement* row = GetElement(index)) row->OnSelect();
}

void SlotCreator::RequestVocation() {
    GameSettings* settings = Settings();
    // Kept as a member so that the index of a later tap is resolved against the same list the rows
    // were made from, even if the vocations on offer change meanwhile.
    avaiableVocations = settings ? SharedCopies(settings->GetAvaiableVocations())
                                 : std::vector<std::shared_ptr<const VocationProperty>>{};
    // A choice needs at least two vocations. With none or one the step is skipped and the wizard
    // finishes at once, without passing a vocation to the owner.
    if (avaiableVocations.size() <= 1) return RequestRegisterSlot();
    platform::Handle<SlotCreator> self(this);
    UpdateWindow(T("vocation"), GetGenericData(avaiableVocations),
                 [self](const GenericData& row, int index) {
                     if (SlotCreator* w = self.Get()) w->OnSelectVocation(row, index);
                 });
    ISlotCreator* owner = IInterface();
    CreateSelectOption(
        T("select"),
        [self] {
            if (SlotCreator* w = self.Get()) w->RequestRegisterSlot();
        },
        owner && owner->GetVocationProperty());
}

void SlotCreator::OnSelectVocation(const GenericData& /*row*/, int index) {
    ButtonSound();
    if (index < 0 || index >= static_cast<int>(avaiableVocations.size()) ||
        !avaiableVocations[static_cast<size_t>(index)]) {
        platform::Log::Error("vocation cant be null");
        return;
    }
    if (ISlotCreator* owner = IInterface())
        owner->OnSelectElement(avaiableVocations[static_cast<size_t>(index)]);
    platform::Handle<SlotCreator> self(this);
    CreateSelectOption(
        T("select"),
        [self] {
            if (SlotCreator* w = self.Get()) w->RequestRegisterSlot();
        },
        true);
    if (TemplateSlotElement* row = GetElement(index)) row->OnSelect();
}

void SlotCreator::RequestRegisterSlot() {
    if (onFinishEvent) {
        // Called through a copy, because the callback may open the wizard again and so replace
        // onFinishEvent while it is still running.
        auto finish = onFinishEvent;
        finish();
    }
}

void SlotCreator::RequestRace() {
    // The reset comes before the footer button is built below, since that button's state is read
    // from the owner's race.
    if (ISlotCreator* owner = IInterface()) owner->OnResetComponent();
    platform::Handle<SlotCreator> self(this);
    // Undoes the handler set by RequestAlignment: on the race step, back leaves the wizard again.
    if (DynamicScrollWindow* popup = Popup())
        popup->ConfigureBackButton([self] {
            if (SlotCreator* w = self.Get(); w && w->onCloseEvent) w->onCloseEvent();
        });
    UpdateWindow(T("bodyType"), Races(), [self](const GenericData& row, int index) {
        if (SlotCreator* w = self.Get()) w->OnSelectRace(row, index);
    });
    ISlotCreator* owner = IInterface();
    CreateSelectOption(
        T("select"),
        [self] {
            if (SlotCreator* w = self.Get()) w->RequestAlignment();
        },
        owner && owner->GetRaceProperty());
}

void SlotCreator::UpdateWindow(const std::string& tittle, const std::vector<GenericData>& rows,
                               std::function<void(const GenericData&, int)> onClick) {
    DynamicScrollWindow* popup = Popup();
    if (!popup) return;
    // The rows are about to be replaced, so the chosen one is forgotten; otherwise the next
    // GetElement would try to reset a row of the previous step.
    selectedElement.Reset();
    if (popup->UI()) popup->UI()->SetTittle(tittle);
    popup->UpdateWindow<TemplateSlotElementManager>(rows, std::move(onClick));
}

void SlotCreator::ConfigureWindow(const std::string& tittle, const std::vector<GenericData>& rows,
                                  std::function<void(const GenericData&, int)> onClick) {
    DynamicScrollWindow* popup = Popup();
    if (!popup) return;
    selectedElement.Reset();
    if (popup->UI()) popup->UI()->SetTittle(tittle);
    popup->RequestWindow<TemplateSlotElementManager>(rows, std::move(onClick), true);
}

void SlotCreator::CreateSelectOption(const std::string& tittle, Action onSelect,
                                     bool interactable) {
    DynamicScrollWindow* popup = Popup();
    if (!popup) return;
    // Cleared first so that the button of the previous step, with its old handler, does not stay
    // beside the new one.
    popup->ClearFlexibleButtonData();
    popup->ConfigureFlexibleButton(
        {std::make_shared<FlexibleButtonData>(tittle, std::move(onSelect), interactable)});
}

TemplateSlotElement* SlotCreator::GetElement(int index) {
    // Resetting before the lookup also covers a second tap on the same row: it is reset here and
    // then highlighted again by the caller.
    if (TemplateSlotElement* previous = selectedElement.Get()) previous->ResetComponent();
    DynamicScrollWindow* popup = Popup();
    TemplateSlotElement* row =
        popup ? popup->GetElement<TemplateSlotElementManager>(index) : nullptr;
    selectedElement = row;
    return row;
}
