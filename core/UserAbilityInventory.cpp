/*
 * Keeps the equipped abilities of one slot as a list and mirrors it as JSON in the slot settings.
 * Load fills the list from a given slot, while EquipByLicense and Clear change it in memory and
 * then write the whole list through Store, which asks the hub for the selected slot. The selected
 * slot should therefore be the one last loaded, or its entry is overwritten with another slot's
 * abilities.
 */
#include "core/UserAbilityInventory.h"

#include <algorithm>
#include <string>

#include "core/GameDatabase.h"
#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "records/AbilityProperty.h"

platform::EngineHandle<UserAbilityInventory> UserAbilityInventory::instance;

namespace {

const GameDatabase* Tables() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->GameDatabase.get() : nullptr;
}

}  // namespace

void UserAbilityInventory::Awake() {
    // The first store to wake is kept; a later one does not replace it while the handle still
    // holds it.
    if (!instance) instance = this;
}

std::string UserAbilityInventory::KeyName() const {
    // Version 1 gives "abilityInventory1". Raising the version moves reading and writing to
    // another key, so lists under the old key are no longer found.
    return kKey + std::to_string(version);
}

void UserAbilityInventory::Load(int slotIndex) {
    // Emptied before reading, so a slot with nothing stored, or with unreadable text, does not
    // inherit the abilities loaded before.
    inventory.clear();
    const std::string text = SlotSettings::Read(KeyName(), slotIndex);
    if (text.empty()) return;
    auto read = platform::FromJsonText<std::vector<LocalAbility>>(
        text, "the stored abilities of slot " + std::to_string(slotIndex));
    if (!read) {
        platform::Log::Error(read.ErrorMessage());
        return;
    }
    inventory = std::move(read.Value());
}

void UserAbilityInventory::Save(int slotIndex) const {
    SlotSettings::Write(KeyName(), slotIndex, platform::ToJson(inventory).dump());
}

void UserAbilityInventory::Store() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    const CustomCharacter* slot =
        hub && hub->UserData() ? hub->UserData()->SelectedSlot() : nullptr;
    if (!slot) {
        platform::Log::Error("no slot is selected: the abilities are not stored");
        return;
    }
    Save(slot->slotId);
}

bool UserAbilityInventory::EquipByLicense(int id, int amount) {
    const GameDatabase* tables = Tables();
    if (!tables) return false;
    const AbilityProperty* ability =
        amount == 0 ? tables->GetAbilityByLicenseId(id) : tables->GetAbilityByLicenseId(id, amount);
    if (!ability) return false;
    // Asked before the kind is emptied, because that removes the ability itself. With ability 7 of
    // kind 2 equipped, a request for 7 leaves kind 2 empty, while a request for 9 of kind 2
    // removes 7 and adds 9.
    const bool equipped = AlreadyEquipped(ability->id);
    UnequipByType(ability->type);
    if (!equipped) inventory.emplace_back(ability->id, ability->type);
    // The un-equip is stored as well, or the device would keep the ability until the next change.
    Store();
    return true;
}

const LocalAbility* UserAbilityInventory::GetInventory(int id) const {
    for (const auto& entry : inventory)
        if (entry.Id == id) return &entry;
    return nullptr;
}

void UserAbilityInventory::UnequipByType(int type) {
    std::erase_if(inventory, [type](const LocalAbility& a) { return a.Type == type; });
}

void UserAbilityInventory::Clear(Vocation userVocation) {
    const GameDatabase* tables = Tables();
    std::erase_if(inventory, [&](const LocalAbility& entry) {
        // Without tables each lookup gives null, so the whole list stays and is merely stored
        // again.
        const AbilityProperty* ability = tables ? tables->GetAbilityById(entry.Id) : nullptr;
        if (!ability) return false;
        const auto& allowed = ability->vocationPermission;
        // An ability with an empty permission list is allowed to no vocation and is dropped.
        return std::find(allowed.begin(), allowed.end(), userVocation) == allowed.end();
    });
    Store();
}

bool UserAbilityInventory::AlreadyEquipped(int id) const {
    return std::any_of(inventory.begin(), inventory.end(),
                       [id](const LocalAbility& a) { return a.Id == id; });
}
