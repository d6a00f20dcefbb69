/*
 * Holds the account's character slots and mirrors the list and the current slot's id in
 * PlayerPrefs. Load reads the list first and then the current slot, which also loads the per-slot
 * inventories. A slot is named in two ways, by the id it carries and by its position in the list,
 * and the two need not agree. Slots are shared pointers, so the list, the selection and callers
 * work on the same object, and an edit reaches storage with the next Save.
 */
#include "core/UserData.h"

#include <algorithm>

#include "core/SlotSettings.h"
#include "core/UserAbilityInventory.h"
#include "core/UserAlienInventory.h"
#include "core/UserAnimationInventory.h"
#include "core/UserAttributePointsInventory.h"
#include "core/UserOutfitInventory.h"
#include "core/UserTechniqueInventory.h"
#include "core/UserTransformationInventory.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

using platform::PlayerPrefs;

namespace {

std::string Quoted(const std::string& text) {
    // Text the player typed; a broken byte sequence is stored replaced, never refused.
    return platform::Json(text).dump(-1, ' ', false, platform::Json::error_handler_t::replace);
}

}  // namespace

// Built anew at each call, so the key follows whatever account key is current.
std::string UserData::SlotListKey() {
    return "customCharacterData" + SlotSettings::AccountKey();
}

std::string UserData::CurrentSlotKey() {
    return "CurrentSlot" + SlotSettings::AccountKey();
}

std::string UserData::WriteSlots(const std::vector<std::shared_ptr<CustomCharacter>>& slots) {
    std::string out = "[";
    bool first = true;
    for (const auto& slot : slots) {
        // Null entries are left out. The comma depends on `first` and not on the position, so a
        // null at the front leaves no stray comma.
        if (!slot) continue;
        if (!first) out += ',';
        first = false;
        const std::string name = Quoted(slot->characterName);
        const std::string description = Quoted(slot->characterDescription);
        auto number = [](int value) { return std::to_string(value); };
        // Each value is written under two names, for example "race" and "RaceId" for raceId, and
        // "transformation" carries the alignment. A change to one name's value must be made to its
        // twin too, or the two would disagree.
        out += "{\"slotId\":" + number(slot->slotId) + ",\"characterName\":" + name +
               ",\"characterDescription\":" + description + ",\"race\":" + number(slot->raceId) +
               ",\"vocation\":" + number(slot->vocationId) +
               ",\"essence\":" + number(slot->essenceId) +
               ",\"transformation\":" + number(slot->alignmentId) +
               ",\"SlotId\":" + number(slot->slotId) + ",\"CharacterName\":" + name +
               ",\"CharacterDescription\":" + description + ",\"RaceId\":" + number(slot->raceId) +
               ",\"VocationId\":" + number(slot->vocationId) +
               ",\"EssenceId\":" + number(slot->essenceId) +
               ",\"AlignmentId\":" + number(slot->alignmentId) + "}";
    }
    return out + "]";
}

void UserData::Load() {
    LoadSlot();
    // With no slots the current id is not read, and the selection stays as it was.
    if (!characterData.empty()) LoadCurrentSlot();
}

void UserData::LoadSlot() {
    const std::string text = PlayerPrefs::GetString(SlotListKey());
    // Nothing stored leaves the list in memory untouched, unlike the inventories, which empty
    // themselves.
    if (text.empty()) return;
    auto read = platform::FromJsonText<std::vector<CustomCharacter>>(text, "the stored slot list");
    if (!read) {
        // Kept as it is: the next change stores the list in memory over it.
        platform::Log::Error(read.ErrorMessage(), "; the slots in memory are kept");
        return;
    }
    // Replaced only after the whole text was read. The slots become new objects, so a pointer
    // taken earlier still works but its edits no longer reach the list; LoadCurrentSlot renews the
    // selection for that reason.
    characterData.clear();
    for (CustomCharacter& slot : read.Value())
        characterData.push_back(std::make_shared<CustomCharacter>(std::move(slot)));
}

void UserData::LoadCurrentSlot() {
    currentSlot = PlayerPrefs::GetInt(CurrentSlotKey(), -1);
    // -1 stands for no stored choice; the inventories and the selected slot then keep what they
    // held.
    if (currentSlot == -1) return;
    const int slot = currentSlot;
    // Each inventory is optional: one that has no live instance is skipped, and the rest still
    // load.
    if (UserOutfitInventory* outfit = UserOutfitInventory::instance.Get()) outfit->Load(slot);
    if (UserTechniqueInventory* techniques = UserTechniqueInventory::instance.Get())
        techniques->Load(slot);
    if (UserAbilityInventory* abilities = UserAbilityInventory::instance.Get())
        abilities->Load(slot);
    if (UserAttributePointsInventory* points = UserAttributePointsInventory::instance.Get())
        points->Load(slot);
    if (UserAnimationInventory* animations = UserAnimationInventory::instance.Get())
        animations->Load(slot);
    if (UserTransformationInventory* transformation = UserTransformationInventory::instance.Get())
        transformation->Load(slot);
    loadHyperSoul(slot);
    // The alien forms are the slot's too: another slot starts without the last one's.
    if (slot != alienFormsSlot_) {
        if (UserAlienInventory* aliens = UserAlienInventory::instance.Get()) aliens->Clear();
        // Remembered so that loading the same slot again keeps its forms, which are held in memory
        // only and could not be read back.
        alienFormsSlot_ = slot;
    }
    // Set last, so the selection still names the earlier slot while the inventories load. It
    // becomes null when the stored id is no longer in the list.
    selectedSlot = GetSlot(slot);
}

void UserData::Save() {
    PlayerPrefs::SetString(SlotListKey(), WriteSlots(characterData));
}

// Records the id for the next LoadCurrentSlot; neither the selected slot nor the inventories
// change until then.
void UserData::SetSlot(const CustomCharacter& slot) {
    currentSlot = slot.slotId;
    PlayerPrefs::SetInt(CurrentSlotKey(), currentSlot);
}

// Takes a position, not an id, and changes the selection in memory alone: the current id, its
// stored value and the inventories stay as they are.
void UserData::SelectSlot(int slotIndex) {
    std::shared_ptr<CustomCharacter> slot = GetSlotByIndex(slotIndex);
    if (!slot) {
        platform::Log::Error("Error: slot cant be null");
        return;
    }
    selectedSlot = std::move(slot);
}

std::shared_ptr<CustomCharacter> UserData::GetSlotByIndex(int slotIndex) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // With ids 1 and 3 in the list, index 1 gives the slot with id 3.
    if (slotIndex < 0 || slotIndex >= static_cast<int>(characterData.size())) return nullptr;
    return characterData[static_cast<size_t>(slotIndex)];
}

std::shared_ptr<CustomCharacter> UserData::GetSlot(int id) const {
    for (const auto& slot : characterData)
        if (slot && slot->slotId == id) return slot;
    return nullptr;
}

std::shared_ptr<CustomCharacter> UserData::RegisterCharacter(const std::string& characterName,
                                                             const std::string& description,
                                                             int raceId, int alignmentId,
                                                             int essenceId, int vocationId,
                                                             bool save) {
    auto slot = std::make_shared<CustomCharacter>(GetAvaiableSlot(), characterName, description,
                                                  raceId, alignmentId, essenceId, vocationId);
    characterData.push_back(slot);
    // Without `save` the new slot exists in memory only, until a later Save writes the whole list,
    // this slot included.
    if (save) Save();
    return slot;
}

// Finds the lowest id from 1 up that is not in use, so the id of a removed slot is given out
// again.
int UserData::GetAvaiableSlot() const {
    std::vector<int> ids;
    for (const auto& slot : characterData)
        if (slot) ids.push_back(slot->slotId);
    // The count below needs rising order: ids 1, 2, 4 move the candidate to 2, then 3, and 4
    // leaves it there. Unsorted, 2 then 1 would return 2, which is taken. Duplicates and ids below
    // 1 do not disturb it.
    std::sort(ids.begin(), ids.end());
    int candidate = 1;
    for (int id : ids)
        if (id == candidate) ++candidate;
    return candidate;
}

// An unknown id is ignored without a log entry, here and in the other Change methods. A known one
// is edited in place, so the selected slot shows the change too if it is the same object, and the
// whole list is saved.
void UserData::ChangeName(int slotId, const std::string& name) {
    if (auto slot = GetSlot(slotId)) {
        slot->characterName = name;
        Save();
    }
}

void UserData::ChangeDescription(int slotId, const std::string& description) {
    if (auto slot = GetSlot(slotId)) {
        slot->characterDescription = description;
        Save();
    }
}

// Only the slot's record changes; abilities the new vocation may not use stay equipped until
// UserAbilityInventory::Clear is called.
void UserData::ChangeVocation(int slotId, int vocationId) {
    if (auto slot = GetSlot(slotId)) {
        slot->vocationId = vocationId;
        Save();
    }
}

void UserData::ChangeAlignment(int slotId, int alignmentId) {
    if (auto slot = GetSlot(slotId)) {
        platform::Log::Info("alignment of slot ", slotId, " set to ", alignmentId);
        slot->alignmentId = alignmentId;
        Save();
    }
}
