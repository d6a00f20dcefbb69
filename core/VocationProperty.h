#pragma once

#include <memory>
#include <string>

#include "platform/content/Assets.h"
#include "records/CustomRectData.h"
#include "records/DashProperty.h"
#include "records/IGenericData.h"
#include "records/ItemEnums.h"
#include "records/TeleportProperty.h"

// An authored vocation: its texts and icon, whether every player has it or the item that
// unlocks it, the animation variants it starts with, and the dash and teleport styles of its
// fighters. The slot screens show it as a choice row.
struct VocationProperty : IGenericData {
    std::string nameHash;
    std::string descriptionHash;
    platform::Sprite icon;
    CustomRectData rectData;
    int inventoryId = 0;
    ::Vocation vocation = ::Vocation::None;
    bool isDefault = false;
    int idleAnimationId = 0;
    int runAnimationId = 0;
    int chargeAnimationId = 0;
    // From dash_teleport_styles.json, which names the styles each vocation uses; none when it
    // names none (the fighter then neither dashes nor shows a teleport's effects).
    std::shared_ptr<const DashProperty> dashProperty;
    std::shared_ptr<const TeleportProperty> teleportProperty;

    const DashProperty* GetDashProperty() const { return dashProperty.get(); }
    const TeleportProperty* GetTeleportProperty() const { return teleportProperty.get(); }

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

    const std::string& Name() const override { return nameHash; }
    const std::string& Description() const override { return descriptionHash; }
    const platform::Sprite& Icon() const override { return icon; }
    const CustomRectData& RectData() const override { return rectData; }
    int InventoryId() const { return inventoryId; }
    ::Vocation Vocation() const { return vocation; }
    bool IsDefault() const { return isDefault; }
};
