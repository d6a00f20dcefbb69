/*
 * Lists the account's slots as cards in the scroll popup and walks the player through making a new
 * one. Open rebuilds the cards from the user data and shows them, or goes straight to creation
 * when there are no slots. Creation runs as a chain of callbacks: name input, description input,
 * wizard, CreateSlot, with the draft held in this object's fields between steps. Each step closes
 * the shared dialog before the next one uses it. Callbacks hold handles and look the manager up
 * again when they run, so one that arrives after the manager is gone does nothing.
 */
#include "appearance/SlotManager.h"

#include <string_view>

#include "appearance/OutfitAnalyser.h"
#include "appearance/RaceObject.h"
#include "appearance/SlotCreator.h"
#include "appearance/SlotScreenParts.h"
#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserAbilityInventory.h"
#include "core/UserAnimationInventory.h"
#include "core/UserAttributePointsInventory.h"
#include "core/UserData.h"
#include "core/UserOutfitInventory.h"
#include "core/UserTransformationInventory.h"
#include "core/VocationProperty.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Utf8.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleWindow.h"

// Set by Awake of the first manager to wake, or by Instance() when it has to search or build.
platform::EngineHandle<SlotManager> SlotManager::instance;

namespace {

using slot_screens::ButtonSound;
using slot_screens::Hub;
using slot_screens::Length;
using slot_screens::Settings;
using slot_screens::Slots;
using slot_screens::T;

constexpr int kVisibleCards = 3;

// Changes the first occurrence only, and leaves the text as it is when `what` is not in it, so a
// translation without the placeholder still shows.
void ReplaceFirst(std::string& text, std::string_view what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

// Tries the cheapest source first: the remembered handle, then a manager already in the scene,
// then a new one built from the template. Callers must check for null, which is returned when the
// template is not registered.
SlotManager* SlotManager::Instance() {
    if (instance) return instance.Get();
    if (auto* found = platform::GameObject::FindObjectOfType<SlotManager>()) {
        instance = found;
        return found;
    }
    const platform::Template* source = platform::Resources::Load(kTemplateName);
    if (!source) {
        platform::Log::Error("no template '", kTemplateName, "' for the slot screens");
        return nullptr;
    }
    platform::GameObject* made = platform::GameObject::Instantiate(*source);
    instance = made->GetComponent<SlotManager>();
    return instance.Get();
}

// A manager that wakes while another is remembered leaves the handle alone, so the earlier one
// stays the shared instance.
void SlotManager::Awake() {
    if (!instance) instance = this;
}

// The translated text carries "xxx" for the lower limit and "yyy" for the upper. For a name (3,
// 12), "xxx" becomes "<color=yellow>3</color>" and "yyy" becomes "<color=yellow>12</color>".
std::string SlotManager::LengthNotice(int minimum, int maximum) {
    std::string text = T("insertRegisterError");
    ReplaceFirst(text, "xxx", "<color=yellow>" + std::to_string(minimum) + "</color>");
    ReplaceFirst(text, "yyy", "<color=yellow>" + std::to_string(maximum) + "</color>");
    return text;
}

// Leaves `data` and both callbacks in place, so the list can be opened again with the same
// `onSelectSlot` after a draft is dropped.
void SlotManager::Clear() {
    targetName.clear();
    targetDescription.clear();
    OnResetComponent();
}

void SlotManager::GenericTimer(float seconds, std::function<void()> onEvent) {
    StartWait(seconds, [onEvent = std::move(onEvent)] {
        if (onEvent) onEvent();
    });
}

// ---- the list -----------------------------------------------------------------------------------

void SlotManager::Open(SlotAction onSelect) {
    // `onSelect` is taken by value, which lets callers pass this same field back in: the parameter
    // is already a separate copy when the field is overwritten.
    onSelectSlot = std::move(onSelect);
    enabledToCreateSlot = false;
    data.clear();
    Clear();
    UserData* slots = Slots();
    // `onSelectSlot` is stored before this return because CreateSlot hands the new slot to it when
    // no first-slot callback is waiting.
    if (!slots || slots->characterData.empty()) return RequestCreateSlot();
    GameSettings* settings = Settings();
    UserOutfitInventory* outfits = UserOutfitInventory::instance.Get();
    OutfitAnalyser* analyser = OutfitAnalyser::Instance();
    for (const auto& slot : slots->characterData) {
        if (!slot) continue;
        std::shared_ptr<const RaceObject> race =
            settings ? settings->FindRace(slot->raceId) : nullptr;
        // The outfit inventory is one shared object that Load refills for the given slot.
        // Analysis, saving and the copy into the card therefore have to finish for this slot
        // before the loop loads the next.
        auto stored = outfits ? outfits->Load(slot->slotId) : std::nullopt;
        if (stored && race && analyser && analyser->AnalysisOutfit(*race, outfits->inventory))
            outfits->Save(slot->slotId);
        // Without an outfit inventory `stored` is empty, so the first test ends the condition
        // before `outfits` is dereferenced. A slot skipped here gets no card but still counts
        // towards the slot limit below.
        if (!stored || outfits->inventory.empty()) {
            platform::Log::Error("error: inventory cant be null!");
            continue;
        }
        TemplateSlotData card;
        card.name = slot->characterName;
        card.description = slot->characterDescription;
        card.inventory = outfits->inventory;
        if (race) {
            // The pointer refers to the database inside the race but shares ownership of the whole
            // race, so the race lives at least as long as the card.
            card.outfitDatabase = std::shared_ptr<const Database>(race, &race->outfitDatabase);
            card.standIn = race->icon;
        }
        card.slotId = slot->slotId;
        data.push_back(std::move(card));
    }
    // Counts the stored slots, not the cards: an account with MAX_CUSTOM_SLOT slots gets no
    // "newSlot" button even if some of them could not be listed.
    enabledToCreateSlot =
        static_cast<int>(slots->characterData.size()) < GameSettings::MAX_CUSTOM_SLOT;
    ShowList();
}

// Sets the popup up first (row template, direction, limit, offsets) and fills it only in the
// ExternalOpen callback, which reads `data` and `enabledToCreateSlot` from the manager at that
// moment.
void SlotManager::ShowList() {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return;
    popup->RegisterTemplate(TemplateSlot::kTemplateName);
    popup->SetHorizontal();
    popup->OverrideLimit(Limit::ElementCount, kVisibleCards);
    popup->OverrideOffset({0, 20});
    if (ScrollWindowController* window = popup->Window())
        window->OverrideScrollOffset({0, 0}, OverrideVector::Y);
    platform::Handle<SlotManager> self(this);
    platform::Handle<DynamicScrollWindow> list(popup);
    popup->ExternalOpen([self, list] {
        SlotManager* manager = self.Get();
        DynamicScrollWindow* popup = list.Get();
        if (!manager || !popup) return;
        popup->Request(manager->windowHeight, false);
        popup->ConfigureBackButton([list] {
            // Listing loaded every card's outfit in turn: the current slot's again.
            UserData* slots = Slots();
            if (UserOutfitInventory* outfits = UserOutfitInventory::instance.Get();
                outfits && slots)
                outfits->Load(slots->currentSlot);
            if (DynamicScrollWindow* p = list.Get()) p->ClearComponent();
        });
        if (popup->UI()) popup->UI()->SetTittle("Slots");
        popup->RequestWindow<TemplateSlotManager>(
            manager->data,
            [self](const TemplateSlotData& card, int index) {
                if (SlotManager* m = self.Get()) m->OnSelectSlot(card, index);
            },
            true);
        // The list is closed first and creation starts from the close callback, so the name dialog
        // does not open over the cards.
        if (manager->enabledToCreateSlot)
            popup->ConfigureFlexibleButton({std::make_shared<FlexibleButtonData>(
                T("newSlot"),
                [self, list] {
                    if (DynamicScrollWindow* p = list.Get())
                        p->ExternalClose([self] {
                            if (SlotManager* m = self.Get()) m->RequestCreateSlot();
                        });
                },
                true)});
        popup->Centralize();
    });
}

// Makes the card's slot the selected one, reloads the inventories kept per slot, then reports the
// selection once the popup has closed.
void SlotManager::OnSelectSlot(const TemplateSlotData& card, int /*index*/) {
    ButtonSound();
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (popup) popup->ClearComponent();
    UserData* slots = Slots();
    // The card holds only a copy of the slot's texts and outfit, so the real character is looked
    // up by id. When it is no longer found, nothing is selected or loaded.
    std::shared_ptr<CustomCharacter> slot = slots ? slots->GetSlot(card.slotId) : nullptr;
    if (slots && slot) {
        // Selection comes before the loads; the id then keys each of them, and an inventory that
        // does not exist is passed over.
        slots->SelectSlot(slot);
        const int id = slot->slotId;
        if (auto* abilities = UserAbilityInventory::instance.Get()) abilities->Load(id);
        slots->loadHyperSoul(id);
        if (auto* points = UserAttributePointsInventory::instance.Get()) points->Load(id);
        if (auto* animations = UserAnimationInventory::instance.Get()) animations->Load(id);
        if (auto* transformation = UserTransformationInventory::instance.Get())
            transformation->Load(id);
    }
    platform::Handle<SlotManager> self(this);
    // Reads the selection when it runs, not when the card was pressed, and stays silent if there
    // is no selected slot or no callback.
    auto chosen = [self] {
        SlotManager* manager = self.Get();
        UserData* slots = Slots();
        if (manager && slots && slots->selectedSlot && manager->onSelectSlot)
            manager->onSelectSlot(slots->selectedSlot);
    };
    if (popup)
        popup->ExternalClose(chosen);
    else
        chosen();
}

// ---- creation -----------------------------------------------------------------------------------

void SlotManager::Notice(const std::string& message, std::function<void()> again) {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->OnNotice("Error", message, std::move(again), nullptr);
}

// The limits travel inside the settings and come back to OnInputCharacterName with the text, so
// the field and the check use the same numbers. Closing the input goes through CloseInput.
void SlotManager::RequestCreateSlot() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotManager> self(this);
    FlexibleInputSettings settings(
        T("name"), kNameMin, kNameMax, "",
        [self](const std::string& text, const FlexibleInputSettings& input) {
            if (SlotManager* m = self.Get()) m->OnInputCharacterName(text, input);
        });
    dialog->RequestInput(
        T("name"), T("insertName"), settings,
        [self] {
            if (SlotManager* m = self.Get()) m->CloseInput();
        },
        nullptr);
}

void SlotManager::OnInputCharacterName(const std::string& text,
                                       const FlexibleInputSettings& settings) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotManager> self(this);
    auto again = [self] {
        if (SlotManager* m = self.Get()) m->RequestCreateSlot();
    };
    // Both limits are allowed values: with 3 and 12, "Al" (2) is refused and "Ana" (3) passes. The
    // count is in UTF-16 units, so a character outside the basic plane, such as most emoji, counts
    // as two.
    const int length = Length(text);
    const int minimum = settings.MinCharacter(), maximum = settings.MaxCharacter();
    if (length < minimum || length > maximum) {
        // The limits are captured as numbers because `settings` is only a reference and need not
        // outlive this call. The notice waits for the close, as it appears in the same dialog, and
        // its button leads back to the name input.
        dialog->Close([self, again, minimum, maximum] {
            if (SlotManager* m = self.Get()) m->Notice(LengthNotice(minimum, maximum), again);
        });
    } else if (text.find_first_of(kRefusedInName) != std::string::npos) {
        // Reached when any single character of kRefusedInName occurs anywhere: "A/na" is refused
        // although its length is fine.
        dialog->Close([self, again] {
            if (SlotManager* m = self.Get()) m->Notice(T("insertRegisterError2"), again);
        });
    } else {
        // Kept until CreateSlot reads it; Clear empties it if the draft is dropped.
        targetName = text;
        dialog->Close([self] {
            if (SlotManager* m = self.Get()) m->RequestCreateDescription();
        });
    }
}

void SlotManager::RequestCreateDescription() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotManager> self(this);
    FlexibleInputSettings settings(
        T("description"), kDescriptionMin, kDescriptionMax, "",
        [self](const std::string& text, const FlexibleInputSettings& input) {
            if (SlotManager* m = self.Get()) m->OnInputCharacterDescription(text, input);
        });
    dialog->RequestInput(
        T("description"), T("insertDescription"), settings,
        [self] {
            if (SlotManager* m = self.Get()) m->CloseInput();
        },
        nullptr);
}

// Same pattern as the name: a text outside 10 to 100 units, both included, leads to a notice and
// back to this step, so the accepted name is not asked for again.
void SlotManager::OnInputCharacterDescription(const std::string& text,
                                              const FlexibleInputSettings& settings) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotManager> self(this);
    const int length = Length(text);
    const int minimum = settings.MinCharacter(), maximum = settings.MaxCharacter();
    if (length < minimum || length > maximum) {
        dialog->Close([self, minimum, maximum] {
            if (SlotManager* m = self.Get())
                m->Notice(LengthNotice(minimum, maximum), [self] {
                    if (SlotManager* again = self.Get()) again->RequestCreateDescription();
                });
        });
        return;
    }
    targetDescription = text;
    dialog->Close([self] {
        // Runs after the dialog has closed. The wizard is a component set by the template builder;
        // without it creation stops here with a log entry.
        SlotManager* m = self.Get();
        SlotCreator* wizard = m ? m->_slotCreator.Get() : nullptr;
        if (!wizard) {
            platform::Log::Error("the slot screens have no creation wizard");
            return;
        }
        // The first callback drops the draft and lists the slots again, the second creates the
        // slot. The manager itself is passed as the ISlotCreator that receives the choices, which
        // is where CreateSlot finds them.
        wizard->Open(
            [self] {
                if (SlotManager* manager = self.Get()) {
                    manager->Clear();
                    manager->Open(manager->onSelectSlot);
                }
            },
            [self] {
                if (SlotManager* manager = self.Get()) manager->CreateSlot();
            },
            *m);
    });
}

// Turns the draft into a stored slot. Race and alignment are required and their absence ends the
// call before anything is registered; the vocation has a default.
void SlotManager::CreateSlot() {
    UserData* slots = Slots();
    GameSettings* settings = Settings();
    if (!slots || !settings || !raceProperty || !alignmentProperty) {
        platform::Log::Error("a slot needs a race and an alignment");
        return;
    }
    // With no vocation chosen the first database entry is used; with an empty database the slot is
    // registered with vocation 0.
    if (!vocationProperty && !settings->vocationDatabase.empty())
        vocationProperty =
            std::make_shared<const VocationProperty>(settings->vocationDatabase.front());
    const int vocation = vocationProperty ? static_cast<int>(vocationProperty->vocation) : 0;
    std::shared_ptr<CustomCharacter> slot = slots->RegisterCharacter(
        targetName, targetDescription, raceProperty->id, alignmentProperty->id, 1, vocation, true);
    // The outfit is stored under the slot's id, so the character has to be registered first.
    if (UserOutfitInventory* outfits = UserOutfitInventory::instance.Get())
        outfits->RegisterInventory(*raceProperty, slot->slotId);
    platform::Handle<SlotManager> self(this);
    auto done = [self, slot] {
        SlotManager* manager = self.Get();
        if (!manager) return;
        if (manager->onCreateSlotSucess) {
            // The callback is moved out and the field emptied before the call, so it runs once and
            // may itself set a new one. A moved-from std::function has no guaranteed state, hence
            // the explicit nullptr.
            SlotAction created = std::move(manager->onCreateSlotSucess);
            manager->onCreateSlotSucess = nullptr;
            created(slot);
            return;
        }
        // Only this path selects the new slot here; a first-slot callback gets it unselected and
        // decides for itself.
        if (UserData* list = Slots()) list->SelectSlot(slot);
        if (manager->onSelectSlot) manager->onSelectSlot(slot);
    };
    if (DynamicScrollWindow* popup = DynamicScrollWindow::Instance())
        popup->ExternalClose(done);
    else
        done();
}

void SlotManager::CloseInput() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotManager> self(this);
    dialog->Close([self] {
        SlotManager* manager = self.Get();
        UserData* slots = Slots();
        // Goes back to the list only if there is something to list. With no slots Open would start
        // creation again at once, and the player could not leave the input.
        if (manager && slots && !slots->characterData.empty()) manager->Open(manager->onSelectSlot);
    });
}

// The callback waits in its field through all the creation steps until CreateSlot consumes it.
void SlotManager::RequestCreateFirstSlot(SlotAction onCreated) {
    onCreateSlotSucess = std::move(onCreated);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<SlotManager> self(this);
    dialog->RequestNotice(T("welcome"), T("firstCreateMessage"), nullptr, [self] {
        if (SlotManager* m = self.Get())
            m->GenericTimer(1, [self] {
                // The dialog is fetched again because a second of game time has passed since the
                // notice was answered.
                FlexibleWindow* dialog = FlexibleWindow::Instance();
                if (!dialog) return;
                dialog->Close([self] {
                    if (SlotManager* manager = self.Get()) manager->RequestCreateSlot();
                });
            });
    });
}

// ---- the wizard's choices -----------------------------------------------------------------------

void SlotManager::OnSelectElement(std::shared_ptr<const RaceObject> race) {
    // Replaces an earlier choice; a null pointer clears it, and CreateSlot then refuses to go on.
    raceProperty = std::move(race);
}

void SlotManager::OnSelectElement(std::shared_ptr<const AlignmentProperty> alignment) {
    alignmentProperty = std::move(alignment);
}

void SlotManager::OnSelectElement(std::shared_ptr<const EssenceProperty> essence) {
    essenceProperty = std::move(essence);
}

void SlotManager::OnSelectElement(std::shared_ptr<const VocationProperty> vocation) {
    vocationProperty = std::move(vocation);
}

// Forgets the choices but keeps the typed name and description, so resetting the choices alone
// does not lose the texts. Clear does both.
void SlotManager::OnResetComponent() {
    raceProperty.reset();
    alignmentProperty.reset();
    essenceProperty.reset();
    vocationProperty.reset();
}
