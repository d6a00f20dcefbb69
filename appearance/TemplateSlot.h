#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "records/InventoryElement.h"
#include "ui/PooledScrollRect.h"

struct Database;
namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform

// One card of the slot list: the slot's name, description and outfit with its race's catalogue.
struct TemplateSlotData {
    std::string name;
    std::string description;
    std::vector<InventoryElement> inventory;
    // Shared with the race record; none for a slot whose race the game does not have.
    std::shared_ptr<const Database> outfitDatabase;
    int slotId = 0;
    // The picture a card shows while outfits are not drawn in menus: the race's icon.
    platform::Sprite standIn;

    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }
    int SlotId() const { return slotId; }
};

// A card of the slot list. Its template binds the card's button to OnClick.
class TemplateSlot : public PooledScrollRectElement<TemplateSlotData> {
public:
    static constexpr const char* kTemplateName = "Template Slot";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Text> description_text;
    platform::Handle<platform::Button> button;
    // Where the outfit is drawn, and the picture shown there while outfits are not drawn.
    platform::Handle<platform::RectTransform> _pooling;
    platform::Handle<platform::Image> standIn_image;
    TemplateSlotData data;
    ClickAction onClickEvent;
    int placement = 0;

    // Draws an outfit with its catalogue on the card's spot; an empty outfit clears the spot.
    platform::Seam<void(platform::RectTransform& spot, const std::vector<InventoryElement>&,
                        const Database*)>
        drawOutfit{"TemplateSlot.drawOutfit"};

    void Setup(int placement_, const std::vector<TemplateSlotData>& allData) override;
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool value) override;
    void Clear() override;
    void OnClick();
};

// The slot list; an insert keeps a view that was at the bottom at the bottom.
class TemplateSlotManager : public PooledScrollRect<TemplateSlotData, TemplateSlot> {
public:
    bool onBottom = false;

    void Insert(const TemplateSlotData& item, int index) override;
    void OnForceBottom() override;
};
