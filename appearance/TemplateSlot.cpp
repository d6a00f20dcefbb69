/*
 * Fills a pooled slot card from its list entry and reports clicks with that entry and its
 * position. Setup keeps its own copy of the entry, which OnClick later hands to the callback
 * stored by SetupEvents.
 */
#include "appearance/TemplateSlot.h"

#include "appearance/OutfitDatabase.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// An index outside the list, such as 3 with three entries, leaves the card as it was.
void TemplateSlot::Setup(int placement_, const std::vector<TemplateSlotData>& allData) {
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    if (platform::Text* title = tittle_text.Get()) title->text = data.name;
    if (platform::Text* description = description_text.Get()) description->text = data.description;
    const bool drawn = static_cast<bool>(drawOutfit);
    if (platform::RectTransform* spot = _pooling.Get()) {
        drawOutfit(*spot, data.inventory, data.outfitDatabase.get());
        if (platform::Image* standIn = standIn_image.Get()) {
            standIn->sprite = data.standIn;
            standIn->gameObject->SetActive(!drawn);
        }
    }
}

void TemplateSlot::SetInteractable(bool value) {
    if (platform::Button* b = button.Get()) b->interactable = value;
}

void TemplateSlot::Clear() {
    if (platform::RectTransform* spot = _pooling.Get(); spot && drawOutfit)
        drawOutfit(*spot, std::vector<InventoryElement>{}, nullptr);
}

void TemplateSlot::OnClick() {
    if (onClickEvent) {
        // Called through a copy, so a handler that rebinds onClickEvent does not replace the
        // callable that is running.
        auto action = onClickEvent;
        action(data, placement);
    }
}

void TemplateSlotManager::Insert(const TemplateSlotData& item, int /*index*/) {
    InsertAtBottom(item);
    onBottom = onBottom_;
}

void TemplateSlotManager::OnForceBottom() {
    // Hands a value set on the public flag to the base before its bottom check runs.
    onBottom_ = onBottom;
    ForceBottomWhenWasAtBottom();
}
