/*
 * Holds plain records of equipped items, nested as an item, a list of items and a list of those
 * lists, each handing its members to a visitor under fixed keys.
 */
#pragma once

#include <vector>

#include "core/GameEnums.h"

// One equipped outfit item of a slot; a list of them is a slot's appearance.
struct InventoryElement {
    int ItemId = 0;
    ItemType Type = ItemType::Hair;
    ItemLayer Layer = ItemLayer::Layer1;
    std::vector<int> ColorData;
    InventoryElementOrigin originType = InventoryElementOrigin::Base;

    InventoryElement() = default;
    InventoryElement(int itemId, ItemType type, ItemLayer layer, std::vector<int> colorData,
                     InventoryElementOrigin origin = InventoryElementOrigin::Base)
        : ItemId(itemId),
          Type(type),
          Layer(layer),
          ColorData(std::move(colorData)),
          originType(origin) {}

    // The keys stand apart from the member names: a member can be renamed freely, but a changed
    // key no longer matches data written under the old one.
    template <class V>
    void Fields(V& v) {
        v("ItemId", ItemId);
        v("Type", Type);
        v("Layer", Layer);
        v("ColorData", ColorData);
        v("originType", originType);
    }
};

struct BaseCharacterOutfit {
    std::vector<InventoryElement> data;
    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

struct BaseOutfit {
    std::vector<BaseCharacterOutfit> outfit;
    template <class V>
    void Fields(V& v) {
        v("outfit", outfit);
    }
};
