#pragma once

#include <memory>
#include <string>

#include "core/GameEnums.h"
#include "fighters/DashProperty.h"
#include "fighters/TeleportProperty.h"
#include "platform/content/Assets.h"
#include "ui/CustomRectData.h"

// One vocation's authored record: how it shows in the slot lists, what unlocks it, the dash and
// teleport styles its fighters use and their default animation variants.
struct VocationProperty {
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
    // Shared with the file's style lists; none when the vocation has none.
    std::shared_ptr<const DashProperty> dashProperty;
    std::shared_ptr<const TeleportProperty> teleportProperty;
    int idleAnimationId = 1;
    int runAnimationId = 1;
    int chargeAnimationId = 1;

    const std::string& Name() const { return nameHash; }
    const std::string& Description() const { return descriptionHash; }
    const platform::Sprite& Icon() const { return icon; }
    const CustomRectData& RectData() const { return rectData; }
    int InventoryId() const { return inventoryId; }
    ::Vocation Vocation() const { return vocation; }
    bool IsDefault() const { return isDefault; }
    const DashProperty* GetDashProperty() const { return dashProperty.get(); }
    const TeleportProperty* GetTeleportProperty() const { return teleportProperty.get(); }
};
