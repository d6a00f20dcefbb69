/*
 * Shows one dialog text. A request sets message and style together, while later calls can replace
 * or clear the message alone and leave the style as it is.
 */
#include "ui/FlexibleText.h"

#include "platform/ui/Text.h"
#include "records/FlexibleWindowSettings.h"
#include "ui/BaseFlexibleWindow.h"

void FlexibleText::Configure(const FlexibleTextSettings& data) {
    Settings = data;
    if (platform::Text* label = text.Get()) label->text = data.Message();
    ConfigureText(data.TextSettings());
    Show();
}

void FlexibleText::Clear() {
    if (platform::Text* label = text.Get()) label->text.clear();
}

void FlexibleText::ConfigureText(const ::TextSettings& style) {
    textSettings = style;
    platform::Text* label = text.Get();
    if (!label) return;
    label->alignment = style.Alignment();
    label->fontSize = style.Size();
    label->color = style.Color();
    // The theme is read at each call, so a changed font reaches this text only when it is styled
    // again.
    label->font = BaseFlexibleWindow::CurrentSettings().font;
}

void FlexibleText::OverrideText(const std::string& message) {
    if (platform::Text* label = text.Get()) label->text = message;
}

std::string FlexibleText::TextSettings() const {
    platform::Text* label = text.Get();
    // Without a label the answer is the empty string, the same as for a cleared text.
    return label ? label->text : std::string{};
}
