/*
 * Fills and drives the map picker's rows: Setup copies an entry into the row and its widgets, and
 * a click hands that copy and its position to the stored handler. Inserts go to the bottom,
 * whatever index is given.
 */
#include "match/TemplateMap.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void TemplateMap::Setup(int placement_, const std::vector<TemplateMapData>& allData) {
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    if (platform::Image* image = icon_image.Get()) image->sprite = data.Icon;
    if (platform::Text* text = tittle_text.Get()) text->text = data.Tittle;
    if (platform::Text* text = description_text.Get()) text->text = data.Description;
}

void TemplateMap::SetInteractable(bool value) {
    if (platform::Button* b = button.Get()) b->interactable = value;
}

void TemplateMap::OnClick() {
    if (!onClickEvent) return;
    // A copy keeps the handler alive if it replaces onClickEvent while running.
    auto action = onClickEvent;
    action(data, placement);
}

void TemplateMapManager::Insert(const TemplateMapData& item, int /*index*/) {
    InsertAtBottom(item);
}

void TemplateMapManager::OnForceBottom() {
    ForceBottomWhenWasAtBottom();
}
