#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "records/ItemEnums.h"

// A purchase prerequisite: the player owns at least `itemAmount` of the item `itemId`.
struct ItemLicense {
    int itemId = 0;
    int itemAmount = 0;

    template <class V>
    void Fields(V& v) {
        v("itemId", itemId);
        v("itemAmount", itemAmount);
    }
};

// An item definition. Every kind derives from it; the item tables hold them by pointer.
struct BaseInventoryItem {
    int id = 0;
    InventoryItemType type = InventoryItemType::None;
    platform::Sprite icon;
    platform::Sprite uiIcon;
    std::string nameHash;
    std::string descriptionHash;
    bool consumable = false;
    std::vector<ItemLicense> licenseToPurchase;

    virtual ~BaseInventoryItem() = default;

    int Id() const { return id; }
    InventoryItemType Type() const { return type; }
    const platform::Sprite& Icon() const { return icon; }
    const platform::Sprite& UIIcon() const { return uiIcon; }
    const std::string& NameHash() const { return nameHash; }
    const std::string& DescriptionHash() const { return descriptionHash; }
    bool Consumable() const { return consumable; }
    const std::vector<ItemLicense>& LicenseToPurchase() const { return licenseToPurchase; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("icon", icon);
        v("uiIcon", uiIcon);
        v("nameHash", nameHash);
        v("descriptionHash", descriptionHash);
        v("consumable", consumable);
        v("licenseToPurchase", licenseToPurchase);
    }
};

// An item that refills a bar in a match; every item of type Bean is one.
struct RecoveryInventoryItem : BaseInventoryItem {
    // No default: a recovery item must say which bar it refills.
    RecoveryItemType recoveryType{};

    RecoveryItemType RecoveryType() const { return recoveryType; }

    template <class V>
    void Fields(V& v) {
        BaseInventoryItem::Fields(v);
        v("recoveryType", recoveryType);
    }
};

// A plain shop item; adds nothing.
struct StoreItem : BaseInventoryItem {};
