#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/BasePropertyConfiguration.h"
#include "records/OutfitEnums.h"

struct OutfitPermission;

// An authored list of colours; only authoring records refer to it.
struct ColorDatabase {
    std::vector<platform::Color> data;
    // The colour at that position; white outside the list.
    platform::Color Get(int index) const {
        if (index < 0 || index >= static_cast<int>(data.size())) return platform::Color::White();
        return data[index];
    }
    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

// A type and layer that a transformation took off the fighter.
struct ItemsRemoved {
    ItemsRemoved(ItemType type, ItemLayer layer) : Type_(type), Layer_(layer) {}
    ItemType Type() const { return Type_; }
    ItemLayer Layer() const { return Layer_; }

private:
    ItemType Type_;
    ItemLayer Layer_;
};

// A row of the wardrobe's slot list.
struct OutfitSlot {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    // The icon to draw.
    const BasePropertyConfiguration* property = nullptr;
    std::vector<int> colorData;
    platform::Sprite background;
    // The slot's caption.
    std::string TittleType;

    OutfitSlot() = default;
    OutfitSlot(ItemType t, ItemLayer l, const BasePropertyConfiguration* p, std::vector<int> colors,
               platform::Sprite bg, std::string tittleType)
        : type(t),
          layer(l),
          property(p),
          colorData(std::move(colors)),
          background(std::move(bg)),
          TittleType(std::move(tittleType)) {}
};

// A wardrobe type whose rows are offered as options.
struct OptionalSelection {
    ItemType type = ItemType::Hair;
    std::vector<OutfitPermission> permissionData;

    ItemType Type() const { return type; }
    const std::vector<OutfitPermission>& Permission() const { return permissionData; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("permissionData", permissionData);
    }
};

// The icon shown for an empty wardrobe slot.
struct ItemIcon {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    BasePropertyConfiguration property;
    std::vector<int> colorData;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
        v("property", property);
        v("colorData", colorData);
    }
};
