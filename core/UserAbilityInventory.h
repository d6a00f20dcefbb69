#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/ItemEnums.h"

// An equipped ability of a slot: its id in the ability table and its kind (one per kind).
struct LocalAbility {
    int Id = 0;
    int Type = 0;

    LocalAbility() = default;
    LocalAbility(int id, int type) : Id(id), Type(type) {}

    bool operator==(const LocalAbility&) const = default;

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("Type", Type);
    }
};

// The abilities equipped on the slot last loaded, stored under the selected slot as they change.
// A part of the service hub.
class UserAbilityInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "abilityInventory";

    int version = 1;
    std::vector<LocalAbility> inventory;

    // The live store, or none.
    static platform::EngineHandle<UserAbilityInventory> instance;

    // The stored abilities of the slot; none stored empties the list.
    void Load(int slotIndex);
    void Save(int slotIndex) const;
    // Equips the ability that `amount` of the item `id` unlocks (0: any amount), in place of the
    // other abilities of its kind; false when the item unlocks no ability. An ability already
    // equipped is un-equipped instead (its kind is emptied), and that is stored too.
    bool EquipByLicense(int id, int amount);
    // The first entry with that id, or none.
    const LocalAbility* GetInventory(int id) const;
    // Removes every entry of that kind; nothing is stored.
    void UnequipByType(int type);
    // Drops the abilities the vocation may not use (abilities the table lacks stay) and stores.
    void Clear(Vocation userVocation);
    bool AlreadyEquipped(int id) const;

protected:
    void Awake() override;

private:
    // The store's key name: its own name and version.
    std::string KeyName() const;
    // Under the selected slot; logged and skipped without one.
    void Store() const;
};
