/*
 * A tab button showing one entry of a shared list, and the handler that keeps the selection among
 * such tabs.
 */
#include "ui/VerticalButton.h"

#include "platform/engine/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void VerticalButton::Setup(int placement_, const std::vector<ButtonData>& allData) {
    // A placement outside the list leaves the button as it was.
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    if (platform::Text* text = tittle_text.Get()) text->text = data.Tittle;
}

void VerticalButton::OnClick() {
    if (data.OnClick) {
        // Runs a copy, since the action may call Setup and overwrite data.
        auto action = data.OnClick;
        action(placement);
    }
}

void VerticalButton::OnSelect(bool selected) {
    Selected = selected;
    if (platform::Image* image = icon.Get()) image->sprite = selected ? selectedIcon : defaultIcon;
}

void VerticalButtonHandler::Insert(const ButtonData&, int) {
    platform::Log::Info("Insert");
}

void VerticalButtonHandler::OnSelectElement(int placement) {
    // Clearing first leaves at most the requested tab selected.
    ResetSelectElement();
    if (VerticalButton* tab = GetElement(placement)) tab->OnSelect(true);
}

void VerticalButtonHandler::ResetSelectElement() {
    for (auto& handle : _activeElements)
        if (VerticalButton* tab = handle.Get(); tab && tab->Selected) tab->OnSelect(false);
}
