#pragma once

#include <string>
#include "core/CoreEnums.h"

// Records of the web backend, with their JSON keys.

// An owned item with its amount.
struct APIItemInventory {
    int itemId = 0;
    std::string name;
    std::string description;
    int type = 0;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("item_id", itemId);
        v("name", name);
        v("description", description);
        v("type", type);
        v("amount", amount);
    }
};

// A bought attribute upgrade and the level it reached.
struct APICharacterUpgrade {
    AttributeType upgradeType{};
    int currentUpgrade = 0;

    AttributeType UpgradeType() const { return upgradeType; }
    int CurrentUpgrade() const { return currentUpgrade; }

    template <class V>
    void Fields(V& v) {
        v("upgrade_id", upgradeType);
        v("index", currentUpgrade);
    }
};
