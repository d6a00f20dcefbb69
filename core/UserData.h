#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CustomCharacter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Seam.h"

// The character slots of the signed-in account, kept on this device under the account's key, the
// slot the menus and fighters work on, and the id of the current slot as stored. Loading the
// current slot loads every per-slot store of it. A part of the service hub.
class UserData : public platform::Behaviour {
public:
    // The account's slots in creation order. Slots are shared, so that the selected slot is the
    // one the list holds and a change of the list shows in it.
    std::vector<std::shared_ptr<CustomCharacter>> characterData;
    // The slot the menus and fighters work on, or none; the stores save under its id.
    std::shared_ptr<CustomCharacter> selectedSlot;
    // The current slot's id as stored; -1 (none) at first.
    int currentSlot = -1;

    // The companion choice of a slot is the companions' store (HyperSoulInventory.Load).
    platform::Seam<void(int slotId)> loadHyperSoul{"UserData.loadHyperSoul"};

    const std::vector<std::shared_ptr<CustomCharacter>>& CharacterData() const {
        return characterData;
    }
    CustomCharacter* SelectedSlot() const { return selectedSlot.get(); }
    int CurrentSlot() const { return currentSlot; }

    // The stored slot list, then the current slot and its stores when the list holds a slot.
    void Load();
    // The stored slot list; an empty or absent text keeps the list in memory.
    void LoadSlot();
    // The stored current id, the stores of that slot, then the selection.
    void LoadCurrentSlot();
    // Does nothing.
    void LoadCurrentSLot() {}
    // Stores the whole list.
    void Save();
    // Stores the slot's id as the current one; the selection stays.
    void SetSlot(const CustomCharacter& slot);
    // The slot at that list position; a position beyond the list is logged and keeps the
    // selection.
    void SelectSlot(int slotIndex);
    void SelectSlot(std::shared_ptr<CustomCharacter> slot) { selectedSlot = std::move(slot); }
    // The slot at that position, or none.
    std::shared_ptr<CustomCharacter> GetSlotByIndex(int slotIndex) const;
    // The first slot with that id, or none.
    std::shared_ptr<CustomCharacter> GetSlot(int id) const;
    // A new slot with the next free id, appended (and the list stored when `save`).
    std::shared_ptr<CustomCharacter> RegisterCharacter(const std::string& characterName,
                                                       const std::string& description, int raceId,
                                                       int alignmentId, int essenceId,
                                                       int vocationId, bool save);
    // The smallest id of 1 or more that no slot uses.
    int GetAvaiableSlot() const;
    // Each changes the slot with that id and stores the list; an id the list lacks does nothing.
    void ChangeName(int slotId, const std::string& name);
    void ChangeDescription(int slotId, const std::string& description);
    void ChangeVocation(int slotId, int vocationId);
    void ChangeAlignment(int slotId, int alignmentId);

    // The stored form of a slot list: a JSON array of slot objects with the seven keys of
    // CustomCharacter, then the same values under the accessors' names.
    static std::string WriteSlots(const std::vector<std::shared_ptr<CustomCharacter>>& slots);

    static std::string SlotListKey();
    static std::string CurrentSlotKey();

private:
    // The slot whose alien forms the alien store holds (they are kept in memory only).
    int alienFormsSlot_ = -1;
};
