/*
 * Fills a row from its event and carries the list's bottom flag from an insert to the later
 * scroll.
 */
#include "ui/EventTemplate.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void EventTemplate::Setup(int placement_, const std::vector<EventObject>& allData) {
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    if (platform::Text* text = message_text.Get()) text->text = data.tittle;
    if (platform::Image* icon = icon_image.Get()) icon->sprite = data.icon;
}

void EventTemplate::OnClick() {
    if (onClickEvent) {
        // The copy keeps the running handler alive if it rebinds this row through SetupEvents.
        auto action = onClickEvent;
        action(data, placement);
    }
}

void EventTemplateManager::Insert(const EventObject& item, int /*index*/) {
    InsertAtBottom(item);
    // Kept for OnForceBottom, which restores it after InsertElement's resize and update.
    onBottom = onBottom_;
}

void EventTemplateManager::OnForceBottom() {
    onBottom_ = onBottom;
    ForceBottomWhenWasAtBottom();
}
