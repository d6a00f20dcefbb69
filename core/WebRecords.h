#pragma once

#include <string>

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
