/*
 * Applies a theme's pictures, rectangles and states to one button's widgets. Each setter works
 * alone and skips a widget that is not bound, so a template may leave out the icon or the frame.
 */
#include "ui/ButtonConfiguration.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "records/CustomRectData.h"

void ButtonConfiguration::OverrideIcon(const IconData& data) {
    SetIcon(data.icon);
    ConfigureRect(data.rectData);
}

// Moves and sizes the icon only; SetPosition moves the whole button. sizeDelta is the icon's size
// only when its anchors coincide, otherwise it is added to the anchored span.
void ButtonConfiguration::ConfigureRect(const CustomRectData& data) {
    platform::Image* icon = icon_image.Get();
    platform::RectTransform* rect = icon ? icon->Rect() : nullptr;
    if (!rect) return;
    rect->anchoredPosition = data.pos;
    rect->sizeDelta = data.sizeDelta;
}

void ButtonConfiguration::SetIcon(const platform::Sprite& sprite) {
    if (platform::Image* icon = icon_image.Get()) icon->sprite = sprite;
}

void ButtonConfiguration::OverrideBackground(const platform::Sprite& sprite) {
    if (platform::Image* background = background_image.Get()) background->sprite = sprite;
}

void ButtonConfiguration::SetFrameBackground(const platform::Sprite& sprite) {
    platform::Image* frame = trave_image.Get();
    if (!frame) return;
    if (!sprite) frame->gameObject->SetActive(false);
    frame->sprite = sprite;
}

void ButtonConfiguration::SetAlpha(float amount) {
    // Replaces the whole colour, so any tint an image had is lost.
    for (platform::Image* image : {background_image.Get(), icon_image.Get(), trave_image.Get()})
        if (image) image->color = {1, 1, 1, amount};
}

void ButtonConfiguration::SetPosition(platform::Vector2 position) {
    if (auto* rect = GetComponent<platform::RectTransform>()) rect->anchoredPosition = position;
}

void ButtonConfiguration::SetInteractable(bool value) {
    if (platform::Button* control = button.Get()) control->interactable = value;
}

void ButtonConfiguration::Enable(bool value) {
    // Hides or shows the whole object, while SetInteractable leaves it visible.
    gameObject->SetActive(value);
}
