/*
 * Turns one HUD button's press and release into calls on the input bridge, each carrying the
 * stored technique id. Start subscribes the two handlers and OnDestroy removes them, so the
 * button's events do not outlive this component. Configure and Clear switch the button between
 * filled and empty, and a press is forwarded only while it is filled. The opacity follows its own
 * flag: it is applied once and then held until ResetComponent.
 */
#include "fighters/InputTechnique.h"

#include "fighters/GlobalInput.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::Color;

void InputTechnique::Start() {
    platform::Button* button = technique_button.Get();
    // `bound_` keeps a second Start from subscribing again, which would send each press twice.
    if (!button || bound_) return;
    button->onPointerDown.Add(this, &InputTechnique::OnClick);
    button->onPointerUp.Add(this, &InputTechnique::OnOutput);
    bound_ = true;
}

void InputTechnique::OnDestroy() {
    if (platform::Button* button = technique_button.Get()) {
        button->onPointerDown.RemoveAll(this);
        button->onPointerUp.RemoveAll(this);
    }
}

void InputTechnique::Configure(const platform::Sprite& icon, int id, float opacity) {
    if (!gameObject->ActiveSelf()) gameObject->SetActive(true);
    if (platform::Button* button = technique_button.Get()) button->interactable = true;
    if (platform::Image* image = technique_icon.Get()) image->sprite = icon;
    if (platform::Text* text = index_text.Get()) {
        text->text.clear();
        text->gameObject->SetActive(false);
    }
    initialized_ = true;
    techniqueId = id;
    // Later calls swap the icon and id but keep the opacity: Configure at 0.5 and then at 0.8
    // stays at 0.5 until ResetComponent clears the flag.
    if (isAlphaConfigured) return;
    SetAlpha(opacity);
    isAlphaConfigured = true;
}

void InputTechnique::SetAlpha(float alpha) {
    const Color colour{1, 1, 1, alpha};
    for (platform::Image* image :
         {technique_background.Get(), technique_trave.Get(), technique_icon.Get()})
        if (image) image->color = colour;
}

void InputTechnique::ResetComponent(float alpha) {
    const Color colour{1, 1, 1, alpha};
    if (platform::Image* image = technique_background.Get()) image->color = colour;
    if (platform::Image* image = technique_trave.Get()) image->color = colour;
    // Only the icon vanishes, so the empty slot stays visible. With the flag cleared below, the
    // next Configure makes the icon visible again through SetAlpha.
    if (platform::Image* image = technique_icon.Get()) image->SetAlpha(0);
    isAlphaConfigured = false;
}

void InputTechnique::Clear() {
    if (!initialized_) return;
    if (platform::Button* button = technique_button.Get()) button->interactable = false;
    if (platform::Image* image = technique_icon.Get()) image->sprite = {};
    if (platform::Text* text = index_text.Get()) {
        text->text = std::to_string(buttonIndex);
        text->gameObject->SetActive(true);
    }
    initialized_ = false;
}

void InputTechnique::OverrideBackground(const platform::Sprite& sprite) {
    if (platform::Image* image = technique_background.Get()) image->sprite = sprite;
}

void InputTechnique::SetFrameBackground(const platform::Sprite& sprite) {
    platform::Image* frame = technique_trave.Get();
    if (!frame) return;
    if (!sprite) frame->gameObject->SetActive(false);
    frame->sprite = sprite;
}

void InputTechnique::SetPosition(float x, float y) {
    if (auto* rect = GetComponent<platform::RectTransform>()) rect->anchoredPosition = {x, y};
}

void InputTechnique::Enable(bool value) {
    gameObject->SetActive(value);
}

void InputTechnique::OnClick() {
    if (!initialized_) return;
    if (GlobalInput* bridge = GlobalInput::instance.Get()) bridge->RequestTechnique(techniqueId);
}

void InputTechnique::OnOutput() {
    // Unlike the press, the release is sent even if the button was emptied while held. Clear
    // leaves `techniqueId` alone, so the id still matches the press unless Configure replaced it.
    if (GlobalInput* bridge = GlobalInput::instance.Get()) bridge->OnOutputTechnique(techniqueId);
}
