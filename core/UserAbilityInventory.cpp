#include "core/UserAbilityInventory.h"

#include <algorithm>

platform::EngineHandle<UserAbilityInventory> UserAbilityInventory::instance;

bool UserAbilityInventory::AlreadyEquipped(int id) const {
    return std::any_of(inventory.begin(), inventory.end(),
                       [id](const LocalAbility& a) { return a.Id == id; });
}

void UserAbilityInventory::Awake() {
    if (!instance) instance = this;
}
