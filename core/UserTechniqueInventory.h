#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/LocalTechniqueData.h"

// The equipped techniques of the slot last loaded. Every change is stored at once under the
// selected slot. A part of the service hub.
class UserTechniqueInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "techniqueSettings";

    std::vector<LocalTechniqueData> techniqueInventory;

    static platform::EngineHandle<UserTechniqueInventory> instance;

    const std::vector<LocalTechniqueData>& TechniqueInventory() const { return techniqueInventory; }

    // The stored techniques of `slot`; false (and an empty list) when none are stored.
    bool Load(int slot);
    void Save(int slot) const;
    // Replaces the list; nothing is stored.
    void OverrideLocalTechniqueData(std::vector<LocalTechniqueData> list) {
        techniqueInventory = std::move(list);
    }
    // Appends the technique in that technique slot; an entry already there stays.
    void EquipTechnique(int techniqueId, int slotIndex, std::vector<int> colorData);
    // Removes every entry of the technique.
    void UnequipTechnique(int techniqueId);
    // The entry of that technique slot gets `colorId` at `colorIndex`; its colours, empty when the
    // slot holds no technique.
    std::vector<int> OverrideColor(int slotIndex, int colorId, int colorIndex);
    // The entry of that technique slot, changed; none when the slot holds no technique.
    LocalTechniqueData* EquipHelper(int slotIndex, int helperId);
    LocalTechniqueData* UnequipHelper(int slotIndex) { return EquipHelper(slotIndex, -1); }
    LocalTechniqueData* GetTechniqueBySlotIndex(int slotIndex);
    LocalTechniqueData* GetTechniqueByTechniqueId(int techniqueId);
    LocalTechniqueData* GetFirst();
    bool AlreadyEquipped(int techniqueId) const;
    // Empties the list; nothing is stored.
    void Clear() { techniqueInventory.clear(); }

protected:
    void Awake() override;

private:
    // Under the selected slot; logged and skipped without one.
    void Store() const;
};
