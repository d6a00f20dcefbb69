#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"
#include "protocol/OutfitEnums.h"

// One equipped outfit item of a slot; a list of them is a slot's appearance.
struct InventoryElement {
    // The piece's id within its type group of the race catalogue.
    int ItemId = 0;
    ItemType Type = ItemType::Hair;
    ItemLayer Layer = ItemLayer::Layer1;
    // One palette position per colour slot of the piece, in colour-slot order.
    std::vector<int> ColorData;
    // How the piece is found in the catalogue.
    InventoryElementOrigin originType = InventoryElementOrigin::Base;

    InventoryElement() = default;
    InventoryElement(int itemId, ItemType type, ItemLayer layer, std::vector<int> colorData)
        : ItemId(itemId), Type(type), Layer(layer), ColorData(std::move(colorData)) {}
    // `originItemId` is accepted for the callers that have one and is not kept.
    InventoryElement(int itemId, ItemType type, ItemLayer layer, std::vector<int> colorData,
                     InventoryElementOrigin origin, int /*originItemId*/)
        : ItemId(itemId),
          Type(type),
          Layer(layer),
          ColorData(std::move(colorData)),
          originType(origin) {}

    // Sets the colour slot `index` to a palette position; an index outside the colour list is
    // ignored.
    void OverrideColor(int index, int colorIndex);
    // The first colour slot's palette position; 0 when the piece has no colour slot.
    int GetFirstColor() const;

    bool operator==(const InventoryElement&) const = default;

    template <class V>
    void Fields(V& v) {
        v("ItemId", ItemId);
        v("Type", Type);
        v("Layer", Layer);
        v("ColorData", ColorData);
        v("originType", originType);
    }
};

// The text form of an appearance, as it is stored per slot and sent with a respawn: a JSON array
// of objects with exactly the keys "ItemId", "Type", "Layer", "ColorData", "originType" in that
// order, enumerations as numbers, no spaces.
std::string WriteInventoryElements(const std::vector<InventoryElement>& elements);

// Reads the text form strictly: text that does not parse, an entry of the wrong shape or an
// enumeration outside its values is an error naming `source` and the JSON path.
platform::Result<std::vector<InventoryElement>> ReadInventoryElements(std::string_view text,
                                                                      std::string_view source);

// Reads the text form of an appearance that came from another player or the server: each entry
// that cannot be read is left out and named in `problems`; text that is not an array gives an
// empty list and one problem.
std::vector<InventoryElement> ReadInventoryElementsLeniently(std::string_view text,
                                                             std::string_view source,
                                                             std::vector<std::string>& problems);

// The enumeration's name, for log lines ("Hair"); the number for a value it does not have.
std::string ItemTypeName(ItemType type);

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
