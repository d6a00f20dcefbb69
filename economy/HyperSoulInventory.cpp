/*
 * Holds the equipped companion's id in memory and mirrors it to the device preferences under one
 * key per character slot. Equip and Unequip change the id and then store it for the selected slot;
 * Load replaces it with the one stored for a given slot.
 */
#include "economy/HyperSoulInventory.h"

#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/HyperSoulCharacter.h"

platform::EngineHandle<HyperSoulInventory> HyperSoulInventory::instance;

HyperSoulInventory* HyperSoulInventory::Instance() {
    // The search runs only while the handle is empty, and may itself find nothing.
    if (!instance) instance = platform::GameObject::FindObjectOfType<HyperSoulInventory>();
    return instance.Get();
}

std::string HyperSoulInventory::KeyName(int slot) {
    // Slot 2 is kept under "currentHyperSoul2"; changing the form would orphan stored choices.
    return kKey + std::to_string(slot);
}

void HyperSoulInventory::Equip(const HyperSoulCharacter& character) {
    platform::Log::Info("companion equipped: ", character.characterName);
    equippedId = character.characterId;
    Store();
}

void HyperSoulInventory::Unequip() {
    equippedId = kNone;
    Store();
}

void HyperSoulInventory::Load(int slot) {
    equippedId = platform::PlayerPrefs::GetInt(KeyName(slot), kNone);
}

void HyperSoulInventory::Save(int slot) const {
    platform::PlayerPrefs::SetInt(KeyName(slot), equippedId);
}

void HyperSoulInventory::Store() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    UserData* slots = hub ? hub->UserData() : nullptr;
    const CustomCharacter* slot = slots ? slots->SelectedSlot() : nullptr;
    // The id in memory has already changed by now; only the write is skipped.
    if (!slot) {
        platform::Log::Error("no slot is selected: the companion choice is not stored");
        return;
    }
    Save(slot->slotId);
}
