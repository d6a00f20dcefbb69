/*
 * Keeps the equipped techniques of one character slot in a list and mirrors it to the slot
 * settings as JSON. Load takes the slot from its caller, but the edits end in Store, which takes
 * it from the hub's current selection. The two must therefore name the same slot, or one slot's
 * techniques are written under another's id. Lookups return pointers into the list; a change made
 * through one is not stored until a later Save or edit.
 */
#include "core/UserTechniqueInventory.h"

#include <algorithm>

#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"

platform::EngineHandle<UserTechniqueInventory> UserTechniqueInventory::instance;

void UserTechniqueInventory::Awake() {
    if (!instance) instance = this;
}

bool UserTechniqueInventory::Load(int slot) {
    // Cleared before reading, so that an absent or unreadable text leaves no techniques of the
    // slot loaded before.
    techniqueInventory.clear();
    const std::string text = SlotSettings::Read(kKey, slot);
    if (text.empty()) return false;
    auto read = platform::FromJsonText<std::vector<LocalTechniqueData>>(
        text, "the stored techniques of slot " + std::to_string(slot));
    if (!read) {
        // The unreadable text stays on the device until the next save for this slot.
        platform::Log::Error(read.ErrorMessage());
        return false;
    }
    techniqueInventory = std::move(read.Value());
    return true;
}

void UserTechniqueInventory::Save(int slot) const {
    SlotSettings::Write(kKey, slot, platform::ToJson(techniqueInventory).dump());
}

void UserTechniqueInventory::Store() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    const CustomCharacter* slot =
        hub && hub->UserData() ? hub->UserData()->SelectedSlot() : nullptr;
    // The edit that led here stays in memory even when it cannot be stored.
    if (!slot) {
        platform::Log::Error("no slot is selected: the techniques are not stored");
        return;
    }
    Save(slot->slotId);
}

void UserTechniqueInventory::EquipTechnique(int techniqueId, int slotIndex,
                                            std::vector<int> colorData) {
    // The entry takes the slot index before the technique id, the reverse of this method's
    // parameters. An older entry in the same slot stays in front and is the one
    // GetTechniqueBySlotIndex finds, so unequip it first to replace it.
    techniqueInventory.emplace_back(slotIndex, techniqueId, std::move(colorData));
    Store();
}

void UserTechniqueInventory::UnequipTechnique(int techniqueId) {
    // Backwards, so that an erase does not make the walk skip the next entry.
    for (size_t i = techniqueInventory.size(); i-- > 0;)
        if (techniqueInventory[i].Id == techniqueId)
            techniqueInventory.erase(techniqueInventory.begin() + static_cast<std::ptrdiff_t>(i));
    Store();
}

std::vector<int> UserTechniqueInventory::OverrideColor(int slotIndex, int colorId, int colorIndex) {
    LocalTechniqueData* entry = GetTechniqueBySlotIndex(slotIndex);
    if (!entry) {
        platform::Log::Error("no technique in technique slot ", slotIndex, " to colour");
        return {};
    }
    // The index goes first here, then the colour id, the reverse of this method's order.
    entry->OverrideColor(colorIndex, colorId);
    Store();
    return entry->colorData;
}

LocalTechniqueData* UserTechniqueInventory::EquipHelper(int slotIndex, int helperId) {
    LocalTechniqueData* entry = GetTechniqueBySlotIndex(slotIndex);
    if (!entry) {
        platform::Log::Error("no technique in technique slot ", slotIndex, " for a helper");
        return nullptr;
    }
    // UnequipHelper comes through here with -1, so removing a helper is stored in the same way.
    entry->EquipHelper(helperId);
    Store();
    return entry;
}

// The pointer holds only until the list is replaced or entries are added or removed.
LocalTechniqueData* UserTechniqueInventory::GetTechniqueBySlotIndex(int slotIndex) {
    for (auto& entry : techniqueInventory)
        if (entry.slotIndex == slotIndex) return &entry;
    return nullptr;
}

LocalTechniqueData* UserTechniqueInventory::GetTechniqueByTechniqueId(int techniqueId) {
    for (auto& entry : techniqueInventory)
        if (entry.Id == techniqueId) return &entry;
    return nullptr;
}

LocalTechniqueData* UserTechniqueInventory::GetFirst() {
    // First in list order, which need not be the lowest slot index.
    return techniqueInventory.empty() ? nullptr : &techniqueInventory.front();
}

// Goes by technique id alone, whichever technique slot holds it.
bool UserTechniqueInventory::AlreadyEquipped(int techniqueId) const {
    return std::any_of(techniqueInventory.begin(), techniqueInventory.end(),
                       [techniqueId](const LocalTechniqueData& e) { return e.Id == techniqueId; });
}
