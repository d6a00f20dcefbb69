/*
 * Builds button, text and toggle groups inside a scroll area and handles the sizing and clicks of
 * group buttons. Each group's Configure stores its request, then passes the entries one by one to
 * CreateElement, which takes an inner element from the pool and configures it. For buttons the
 * stored request must come first, because its orientation and height are written into each record
 * before the button reads them.
 */
#include "ui/FlexibleGroups.h"

#include "platform/content/SpriteMetrics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

void FlexibleButton::ConfigureText(const ::TextSettings& style) {
    textSettings = style;
    platform::Text* label = tittle_text.Get();
    if (!label) return;
    label->alignment = style.Alignment();
    label->fontSize = style.Size();
    label->color = style.Color();
}

void FlexibleButton::EnableButton(bool value) {
    if (platform::Button* button = button_component.Get()) button->interactable = value;
}

void FlexibleButton::Configure(const GroupButtonRecord& record) {
    settings = record;
    if (!record) return;
    onClickEvent = record->OnClickEvent;
    isEnabled = true;
    EnableButton(record->HasAction());
    // Chosen before the sizing below, so a button using the default icon gets that icon's
    // proportions.
    icon = record->backgroundIcon.IsNone() ? defaultButtonIcon : record->backgroundIcon;
    platform::Image* image = background.Get();
    if (image) image->sprite = icon;
    if (platform::Text* label = tittle_text.Get()) label->text = record->tittle;
    ConfigureText(record->textSettings);
    if (image && image->type != record->imageType) image->type = record->imageType;

    platform::LayoutElement* layout = layoutElement.Get();
    platform::Vector2 pixels{};
    bool known = platform::SpriteMetrics::Get().PixelSize(icon.name, pixels);
    if (layout) {
        if (record->horizontal) {
            // A fixed width applies in horizontal groups only and wins over the sprite's
            // proportions. Otherwise, with a parent size of 60 and a 120 by 40 sprite, the width
            // is 60 / 40 * 120 = 180.
            if (record->overrideSize)
                layout->preferredWidth = record->overrideAmount;
            else if (known)
                layout->preferredWidth = record->parentSize / pixels.y * pixels.x;
        } else if (known) {
            // Here the parent size acts as the width: 200 with a 100 by 50 sprite gives a height
            // of 200 / 100 * 50 = 100.
            Value = record->parentSize / pixels.x * pixels.y;
            layout->preferredHeight = Value;
        }
    }
    Show();
}

void FlexibleButton::OnClick() {
    GroupButtonRecord record = settings;
    if (!record) return;
    // Done before the action runs, so an action that configures this button again has the last
    // word on whether it is enabled.
    if (record->DisableOnClick) EnableButton(false);
    if (record->OnClickEvent) {
        auto action = record->OnClickEvent;
        action();
    } else if (record->OnCallback) {
        auto action = record->OnCallback;
        action(*record);
    }
}

void FlexibleButton::Clear() {
    if (platform::Text* label = tittle_text.Get()) label->text.clear();
    if (platform::Image* image = background.Get()) image->sprite = platform::Sprite();
}

void FlexibleHorizontalGroup::Configure(const FlexibleButtonGroupSettings& data) {
    groupSettings = data;
    if (platform::LayoutElement* layout = layoutElement.Get())
        layout->preferredHeight = data.height;
    isEnabled = true;
    for (const GroupButtonRecord& record : data.data) CreateElement(record);
    Show();
}

void FlexibleHorizontalGroup::CreateElement(const GroupButtonRecord& entry) {
    if (!entry) return;
    // Has to precede the button's Configure, which reads the orientation and parent size from the
    // record.
    entry->Configure(groupSettings.horizontal, groupSettings.height);
    FlexibleButton* button = GetElement();
    if (!button) return;
    button->Configure(entry);
    entry->Component = button;
}

void FlexibleTextGroup::Configure(const FlexibleTextGroupSettings& data) {
    groupSettings = data;
    isEnabled = true;
    for (const FlexibleTextSettings& entry : data.data) CreateElement(entry);
    platform::Log::Info(objectReference ? "False" : "True");
    Show();
}

void FlexibleTextGroup::CreateElement(const FlexibleTextSettings& entry) {
    // An entry that gets no element is dropped, and the group goes on with the next one.
    if (FlexibleText* text = GetElement()) text->Configure(entry);
}

void FlexibleToggleGroup::Configure(const FlexibleToggleGroupSettings& data) {
    groupSettings = data;
    isEnabled = true;
    for (const ToggleSettings& entry : data.data) CreateElement(entry);
    platform::Log::Info(objectReference ? "False" : "True");
    Show();
}

// GetElement reuses a toggle that is not enabled before it makes one, and its null result on
// failure leaves this entry out.
void FlexibleToggleGroup::CreateElement(const ToggleSettings& entry) {
    if (FlexibleToggle* toggle = GetElement()) toggle->Configure(entry);
}
