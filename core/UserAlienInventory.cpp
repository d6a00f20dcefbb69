/*
 * Keeps pairs of place and alien form in a plain list that is neither read from nor written to
 * storage here. Equip holds the list to one form per place and one place per form, and the two
 * lookups search it from either side. The pointers they return point into the list, so they must
 * not be kept across a change to it.
 */
#include "core/UserAlienInventory.h"

#include <algorithm>

#include "platform/engine/Log.h"

platform::EngineHandle<UserAlienInventory> UserAlienInventory::instance;

void UserAlienInventory::Awake() {
    if (!instance) instance = this;
}

bool UserAlienInventory::Equip(int slotIndex, int alienId) {
    // Checked before the place is emptied, so a refusal changes nothing. A form in place 0 is not
    // moved by equipping it in place 1; it has to be unequipped first.
    if (GetDataByAlienId(alienId)) {
        platform::Log::Info("O item já está equippado");
        return false;
    }
    std::erase_if(data,
                  [slotIndex](const AlienInventoryData& d) { return d.slotIndex == slotIndex; });
    data.push_back({slotIndex, alienId});
    return true;
}

bool UserAlienInventory::Unequip(int slotIndex) {
    platform::Log::Info("unequip alien slot ", slotIndex);
    auto it = std::find_if(data.begin(), data.end(), [slotIndex](const AlienInventoryData& d) {
        return d.slotIndex == slotIndex;
    });
    if (it == data.end()) {
        platform::Log::Info("O item não foi localizado");
        return false;
    }
    data.erase(it);
    return true;
}

const AlienInventoryData* UserAlienInventory::GetDataByAlienId(int alienId) const {
    for (const auto& entry : data)
        if (entry.alienId == alienId) return &entry;
    return nullptr;
}

const AlienInventoryData* UserAlienInventory::GetDataByIndex(int index) const {
    for (const auto& entry : data)
        if (entry.slotIndex == index) return &entry;
    return nullptr;
}
