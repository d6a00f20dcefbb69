#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/AlienInventoryData.h"

// The alien forms slotted on the selected slot, held in memory only. A part of the service hub.
class UserAlienInventory : public platform::Behaviour {
public:
    std::vector<AlienInventoryData> data;

    static platform::EngineHandle<UserAlienInventory> instance;

    const std::vector<AlienInventoryData>& Data() const { return data; }

    // Slots the form in that place (in place of what was there); false when the form is slotted
    // already.
    bool Equip(int slotIndex, int alienId);
    // False when the place holds no form.
    bool Unequip(int slotIndex);
    const AlienInventoryData* GetDataByAlienId(int alienId) const;
    const AlienInventoryData* GetDataByIndex(int index) const;
    void Clear() { data.clear(); }

protected:
    void Awake() override;
};
