/*
 * Small widgets that pass values to the controls they hold by handle. A handle that yields nothing
 * makes the call do nothing for that control.
 */
#include "ui/SingleSlot.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void SingleSlot::Configure(const std::string& value) {
    if (platform::Text* label = text.Get()) label->text = value;
}

void SingleSlot::Configure(const platform::Sprite& picture) {
    if (platform::Image* shown = image.Get()) shown->sprite = picture;
}

void SingleSlot::Enable(bool value) {
    if (platform::Button* control = button.Get()) control->interactable = value;
}

void SingleSlot::Reset() {
    // The picture and the click action stay as they were.
    Enable(false);
    if (platform::Text* label = text.Get()) label->text.clear();
}

void SingleSlot::OnClickEvent() {
    if (onClickEvent) {
        // Runs a copy, because the action may call Configure and replace onClickEvent while it is
        // running.
        auto action = onClickEvent;
        action();
    }
}

void SliderComponent::UpdateValue(float value) {
    // A value of 30 with factor 120 fills a quarter; factor must not be 0.
    if (platform::Image* fill = mask.Get()) fill->SetFillAmount(value / factor);
}

void SelectionBlock::UpdateDescription(platform::Color color, const std::string& description) {
    platform::Text* label = descriptionTxt.Get();
    if (!label) return;
    label->text = description;
    label->color = color;
}
