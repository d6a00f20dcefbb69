#pragma once

#include <string>

#include "appearance/IGenericData.h"
#include "core/GameEnums.h"
#include "platform/content/Assets.h"
#include "ui/CustomRectData.h"

// One vocation's authored record: how it shows in the slot lists, what unlocks it and the
// default animation variants of its fighters.
struct VocationProperty : IGenericData {
    // Localisation keys.
    std::string nameHash;
    std::string descriptionHash;
    platform::Sprite icon;
    CustomRectData rectData;
    // The item that unlocks the vocation (owned with an amount above 0).
    int inventoryId = 0;
    ::Vocation vocation = ::Vocation::None;
    // Available without the item.
    bool isDefault = false;
    int idleAnimationId = 1;
    int runAnimationId = 1;
    int chargeAnimationId = 1;

    const std::string& Name() const override { return nameHash; }
    const std::string& Description() const override { return descriptionHash; }
    const platform::Sprite& Icon() const override { return icon; }
    const CustomRectData& RectData() const override { return rectData; }
    int InventoryId() const { return inventoryId; }
    ::Vocation Vocation() const { return vocation; }
    bool IsDefault() const { return isDefault; }

    template <class V>
    void Fields(V& v) {
        v("nameHash", nameHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("rectData", rectData);
        v("inventoryId", inventoryId);
        v("vocation", vocation);
        v("isDefault", isDefault);
        v("idleAnimationId", idleAnimationId);
        v("runAnimationId", runAnimationId);
        v("chargeAnimationId", chargeAnimationId);
    }
};
