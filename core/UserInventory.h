#pragma once

#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"

// The account's server inventory.
class UserInventory : public platform::Behaviour {
public:
    // Owned items with their amounts; empty at creation.
    std::vector<APIItemInventory> itemInventory;

    // The first owned item with that id, or none.
    const APIItemInventory* GetItem(int id) const {
        for (const auto& item : itemInventory)
            if (item.itemId == id) return &item;
        return nullptr;
    }

    // The game server's count of an owned item after a use; an item not owned stays unowned.
    void OverrideAmount(int itemId, int amount) {
        for (auto& item : itemInventory)
            if (item.itemId == itemId) {
                item.amount = amount;
                return;
            }
    }

    // The item list that a match result carries; the owned items come from the web backend
    // instead, so it is not used.
    void UpdateInventoryElements(const std::string& /*data*/) {}
};
