/*
 * Runs a stepper whose value lives with its owner. A click passes the direction and a string to
 * the owner's callback, and whatever the callback leaves in that string becomes the displayed
 * value. The mode variant shares the fill and ask steps but ignores the answer.
 */
#include "ui/FlexibleNumeral.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"

void FlexibleNumeral::Fill(const FlexibleNumeralSettings& data) {
    settings = data;
    if (platform::Text* label = tittle_text.Get()) label->text = data.tittle;
    UpdateNumerical(data.defaultValue);
    Show();
}

void FlexibleNumeral::Configure(const FlexibleNumeralSettings& data) {
    Fill(data);
    EnableIncreaseButton(false);
}

std::string FlexibleNumeral::Ask(bool up) {
    Ref<std::string> value{std::string()};
    if (settings.OnClick) {
        // Called through a copy, so a callback that configures this widget again does not destroy
        // the function it is running in.
        auto handler = settings.OnClick;
        handler(up, value);
    }
    return value.Value;
}

void FlexibleNumeral::OnClick(bool up) {
    UpdateNumerical(Ask(up));
}

void FlexibleNumeral::EnableIncreaseButton(bool value) {
    if (!buttons.empty())
        if (platform::Button* button = buttons[0].Get()) button->interactable = value;
}

void FlexibleNumeral::EnableDecreaseButton(bool value) {
    if (buttons.size() > 1)
        if (platform::Button* button = buttons[1].Get()) button->interactable = value;
}

void FlexibleNumeral::UpdateNumerical(const std::string& value) {
    if (platform::Text* shown = value_text.Get()) shown->text = value;
}

void FlexibleMode::Configure(const FlexibleNumeralSettings& data) {
    Fill(data);
}

void FlexibleMode::OnClick(bool up) {
    Ask(up);
}
