#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

// An equipped ability of a slot: its id in the ability table and its kind (one per kind).
struct LocalAbility {
    int Id = 0;
    int Type = 0;

    LocalAbility() = default;
    LocalAbility(int id, int type) : Id(id), Type(type) {}

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Type", Type);
    }
};

// The abilities equipped on the selected slot; a part of the service hub. Loading and storing
// join with the per-slot progression stores.
class UserAbilityInventory : public platform::Behaviour {
public:
    int version = 1;
    std::vector<LocalAbility> inventory;

    // The live store, or none.
    static platform::EngineHandle<UserAbilityInventory> instance;

    bool AlreadyEquipped(int id) const;

protected:
    void Awake() override;
};
