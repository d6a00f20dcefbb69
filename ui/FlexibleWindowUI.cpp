/*
 * Puts a theme and a title onto the dialog's widgets and forwards the close click to whatever
 * action the opener stored in OnCloseEvent. Each widget is looked up through its handle and
 * skipped when absent, so a window without a title or close button can still be themed.
 */
#include "ui/FlexibleWindowUI.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "records/FlexibleWindowSettings.h"

void FlexibleWindowUI::Initialize(const FlexibleWindowSettings& settings) {
    if (platform::Image* body = background.Get()) body->sprite = settings.background;
    if (platform::Image* title = tittleRect.Get()) {
        title->sprite = settings.tittleSettings.background;
        ConfigureRect(title->Rect(), settings.tittleSettings.offset);
    }
    if (platform::Text* title = tittle_Text.Get()) {
        title->font = settings.font;
        title->fontSize = settings.tittleSettings.fontSize;
        ConfigureRect(title->Rect(), settings.tittleSettings.textOffset);
    }
    if (platform::Button* close = closeButton.Get()) {
        // The button's picture is optional; its placement is applied with or without one.
        if (auto* image = close->GetComponent<platform::Image>())
            image->sprite = settings.closeButtonSettings.background;
        ConfigureRect(close->GetComponent<platform::RectTransform>(),
                      settings.closeButtonSettings.offset);
    }
}

void FlexibleWindowUI::ConfigureRect(platform::RectTransform* rect, const CustomRectData& data) {
    // The close button's rect comes straight from a component lookup, so null is accepted here.
    if (!rect) return;
    rect->anchoredPosition = data.pos;
    rect->sizeDelta = data.sizeDelta;
}

void FlexibleWindowUI::ConfigureTittle(const std::string& tittle) {
    if (platform::Text* title = tittle_Text.Get()) title->text = tittle;
}

void FlexibleWindowUI::InputClose() {
    if (!OnCloseEvent) return;
    // The action may rebind the close button.
    auto action = OnCloseEvent;
    // Running the local copy keeps the callable alive even if OnCloseEvent is replaced during the
    // call.
    action();
}
