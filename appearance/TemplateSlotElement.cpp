/*
 * Fills a pooled choice row from a shared record, marks it as chosen and reports clicks. The
 * chosen state lives only in the background sprite: Setup puts the default one back, so OnSelect
 * has to come after Setup for the highlight to show.
 */
#include "appearance/TemplateSlotElement.h"

#include "core/TranslateHandler.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void TemplateSlotElement::Setup(int placement_, const std::vector<GenericData>& allData) {
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    // A row keeps its background when it is shown again for another record: the list's owner
    // highlights the chosen one.
    ResetComponent();
    // With a null record the row already has its new placement and default background, but its
    // texts and icon stay as they were.
    if (!data) return;
    if (platform::Text* title = tittle_text.Get())
        title->text = TranslateHandler::GetMessage(data->Name());
    if (platform::Text* description = description_text.Get())
        description->text = TranslateHandler::GetMessage(data->Description());
    if (platform::Image* icon = icon_image.Get()) {
        icon->sprite = data->Icon();
        if (auto* rect = icon->GetComponent<platform::RectTransform>()) {
            // Position and size come from the record, so they replace what the previous record
            // left on a reused row.
            rect->anchoredPosition = data->RectData().pos;
            rect->sizeDelta = data->RectData().sizeDelta;
        }
    }
}

void TemplateSlotElement::SetInteractable(bool value) {
    if (platform::Button* b = button.Get()) b->interactable = value;
}

void TemplateSlotElement::OnSelect() {
    if (platform::Image* background = background_image.Get())
        background->sprite = selectedBackground;
}

void TemplateSlotElement::ResetComponent() {
    if (platform::Image* background = background_image.Get())
        background->sprite = defaultBackground;
}

bool TemplateSlotElement::Selected() const {
    const platform::Image* background = background_image.Get();
    // Compares sprites instead of keeping a flag; a row without a background image never counts as
    // selected.
    return background && background->sprite == selectedBackground;
}

void TemplateSlotElement::OnClick() {
    if (onClickEvent) {
        // The copy keeps the callable alive if the handler calls SetupEvents on this row.
        auto action = onClickEvent;
        action(data, placement);
    }
}

void TemplateSlotElementManager::Insert(const GenericData& item, int /*index*/) {
    // The index is ignored: the item goes to the bottom, then the public flag is refreshed from
    // the base's.
    InsertAtBottom(item);
    onBottom = onBottom_;
}

void TemplateSlotElementManager::OnForceBottom() {
    onBottom_ = onBottom;
    ForceBottomWhenWasAtBottom();
}
