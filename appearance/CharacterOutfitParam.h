#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"
#include "records/OutfitEnums.h"

// A record that names an outfit slot by type and layer.
class IItemType {
public:
    virtual ~IItemType() = default;
    virtual ItemType Type() const = 0;
    virtual ItemLayer Layer() const = 0;
};

// The compact outfit entry of the web backend's character and skin records (keys "t", "l", "id",
// "c").
class CharacterOutfitParam : public IItemType {
public:
    CharacterOutfitParam() = default;
    CharacterOutfitParam(ItemType type, ItemLayer layer, int id, std::vector<int> color)
        : itemType(type), itemLayer(layer), itemId(id), itemColor(std::move(color)) {}

    ItemType Type() const override { return itemType; }
    ItemLayer Layer() const override { return itemLayer; }
    void Type(ItemType value) { itemType = value; }
    void Layer(ItemLayer value) { itemLayer = value; }
    int ItemId() const { return itemId; }
    void ItemId(int value) { itemId = value; }
    const std::vector<int>& ItemColor() const { return itemColor; }
    void ItemColor(std::vector<int> value) { itemColor = std::move(value); }

    bool operator==(const CharacterOutfitParam& other) const {
        return itemType == other.itemType && itemLayer == other.itemLayer &&
               itemId == other.itemId && itemColor == other.itemColor;
    }

    template <class V>
    void Fields(V& v) {
        v("t", itemType);
        v("l", itemLayer);
        v("id", itemId);
        v("c", itemColor);
    }

private:
    ItemType itemType = ItemType::Hair;
    ItemLayer itemLayer = ItemLayer::Layer1;
    int itemId = 0;
    std::vector<int> itemColor;
};

// The compact text form: a JSON array of {"t","l","id","c"} objects in that key order, no spaces.
std::string WriteCharacterOutfitParams(const std::vector<CharacterOutfitParam>& params);
// Reads the compact text form; an entry of the wrong shape or an enumeration outside its values
// is an error naming the source and the JSON path.
platform::Result<std::vector<CharacterOutfitParam>> ReadCharacterOutfitParams(
    std::string_view text, std::string_view source);
