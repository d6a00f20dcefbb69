/*
 * Fills a fixed-column grid with buttons, one for each non-null record, and reuses free buttons
 * before making new ones from the template. The grid's Configure sets the cells, writes the
 * grid-wide settings into each record, then has a button from FreeButton draw it. Record and
 * button stay linked afterwards: the button reads the record again on a click, and the record's
 * Component points back at the button. Clear resets the buttons but leaves them in the pool, so it
 * must run before a Configure that should replace the earlier set.
 */
#include "ui/FlexibleGrid.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void FlexibleGridButton::ConfigureText(const FlexibleButtonSettings<FlexibleGridButton>& record) {
    platform::Text* label = tittle_text.Get();
    if (!label) return;
    label->alignment = record.textSettings.Alignment();
    label->fontSize = record.textSettings.Size();
    label->color = record.textSettings.Color();
    label->text = record.tittle;
}

void FlexibleGridButton::Configure(const GridButtonRecord& record) {
    settings = record;
    // A null record is still stored, which makes later clicks do nothing; the look and visibility
    // stay as they were.
    if (!record) return;
    ConfigureText(*record);
    if (platform::Image* image = button_image.Get())
        image->sprite = record->backgroundIcon.IsNone() ? default_icon : record->backgroundIcon;
    // Without image settings the icon object is not touched here; hiding it is Reset's job.
    if (record->ImageSettings) {
        if (platform::Image* icon = icon_image.Get()) {
            icon->gameObject->SetActive(true);
            if (platform::RectTransform* rect = icon->Rect())
                rect->sizeDelta = record->ImageSettings->size;
            icon->sprite = record->ImageSettings->icon;
        }
    }
    Show();
    EnableButton(record->HasAction());
}

void FlexibleGridButton::EnableButton(bool value) {
    if (platform::Button* button = button_component.Get()) button->interactable = value;
}

void FlexibleGridButton::SetIconAlpha(float amount) {
    // Remembers that Clear has a tint to undo: 0.5 sets the flag, while 1 leaves nothing to
    // restore.
    modified = amount != 1;
    if (platform::Image* icon = icon_image.Get()) icon->color = {1, 1, 1, amount};
}

void FlexibleGridButton::OverrideText(const std::string& text) {
    if (platform::Text* label = tittle_text.Get()) label->text = text;
}

void FlexibleGridButton::OnClick() {
    // Copies: the action may reconfigure this button.
    GridButtonRecord record = settings;
    if (!record) return;
    // OnClickEvent wins when both actions are set, so a click runs one of them at most.
    if (record->OnClickEvent) {
        auto action = record->OnClickEvent;
        action();
    } else if (record->OnCallback) {
        auto action = record->OnCallback;
        action(*record);
    }
}

void FlexibleGridButton::Clear() {
    if (platform::Text* label = tittle_text.Get()) label->text.clear();
    if (modified) {
        if (platform::Image* icon = icon_image.Get()) icon->color = platform::Color::White();
        modified = false;
    }
}

void FlexibleGridButton::Reset() {
    Clear();
    isEnabled = false;
    // Tests the record still held in settings: its image settings tell whether the icon was
    // switched on.
    if (settings && settings->ImageSettings) {
        if (platform::Image* icon = icon_image.Get()) icon->gameObject->SetActive(false);
        settings->ImageSettings.reset();
    }
    if (platform::GameObject* shown = objectReference.Get(); shown && shown->ActiveSelf())
        shown->SetActive(false);
}

// Returns the first live button that is not enabled, and loads the template only when there is
// none. Handles whose button is gone are skipped but keep their place. Null means that no button
// could be made.
FlexibleGridButton* FlexibleGrid::FreeButton() {
    for (auto& handle : elementData)
        if (FlexibleGridButton* button = handle.Get(); button && !button->Enabled()) return button;
    const platform::Template* source = platform::Resources::Load(template_.name);
    platform::GridLayoutGroup* grid = gridComponent.Get();
    if (!source || !grid) {
        platform::Log::Error("FlexibleGrid: ", source ? "no grid layout" : "template null");
        return nullptr;
    }
    platform::GameObject* copy = platform::GameObject::Instantiate(*source, grid->transform);
    auto* button = copy->GetComponent<FlexibleGridButton>();
    if (!button) {
        platform::Log::Error("FlexibleGrid: template '", source->Name(),
                             "' has no FlexibleGridButton");
        // The copy already sits under the grid, so it would take up a cell if it were left there.
        platform::GameObject::Destroy(copy);
        return nullptr;
    }
    elementData.emplace_back(button);
    return button;
}

void FlexibleGrid::Configure(const FlexibleGridSettings& data, const platform::Template* inner) {
    // The new name stays for later calls that pass no template; buttons already pooled are still
    // handed out, whichever template they came from.
    if (inner) template_ = inner->Name();
    if (platform::GridLayoutGroup* grid = gridComponent.Get()) {
        grid->cellSize = {data.Width(), data.Height()};
        grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = data.CellCount();
    }
    for (const GridButtonRecord& record : data.Data()) {
        if (!record) continue;
        record->interactable = data.Interactable();
        if (data.TextSettings()) record->textSettings = *data.TextSettings();
        FlexibleGridButton* button = FreeButton();
        // Stops instead of skipping, since the remaining records would meet the same failure;
        // buttons already placed are still shown.
        if (!button) break;
        button->Configure(record);
        record->Component = button;
    }
    Show();
}

// The index counts pool places, not records: in an empty pool, the records A, null, C take places
// 0 and 1. A button that has been reset is returned too.
FlexibleGridButton* FlexibleGrid::GetElement(int index) const {
    if (index < 0 || index >= static_cast<int>(elementData.size())) return nullptr;
    return elementData[index].Get();
}

void FlexibleGrid::Clear() {
    for (auto& handle : elementData)
        if (FlexibleGridButton* button = handle.Get()) button->Reset();
}
