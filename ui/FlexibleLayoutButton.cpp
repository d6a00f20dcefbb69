/*
 * Runs a reusable button that is bound to a caption and an action, shown on Configure and hidden
 * on Reset. A click plays the shared button sound, if there is a sound manager, and then runs the
 * bound action.
 */
#include "ui/FlexibleLayoutButton.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "ui/FlexibleButtonData.h"

platform::LayoutElement* FlexibleLayoutButton::Layout() {
    // Looked up on first use and kept; while the handle is empty, each call searches again.
    if (!_layoutElement) _layoutElement = GetComponent<platform::LayoutElement>();
    return _layoutElement.Get();
}

void FlexibleLayoutButton::Configure(FlexibleButtonData& data) {
    Configure(data.tittle, data.onClickEvent);
    EnableButton(data.buttonState);
    if (platform::Image* image = button_image.Get()) image->sprite = data.ButtonSprite;
    if (platform::LayoutElement* layout = Layout()) layout->minWidth = data.buttonWidth;
    // Lets the holder of the data reach the button that now shows it.
    data.Component = this;
}

// Leaves the sprite, width and interactable state alone, so a reused button keeps those of its
// previous binding.
void FlexibleLayoutButton::Configure(const std::string& tittle, std::function<void()> action) {
    if (platform::Text* label = tittle_text.Get()) label->text = tittle;
    onClick = std::move(action);
    inUse_ = true;
    if (platform::GameObject* shown = objectReference.Get()) shown->SetActive(true);
}

void FlexibleLayoutButton::EnableButton(bool interactable) {
    if (platform::Button* button = button_component.Get()) button->interactable = interactable;
}

// The caption and action stay bound until the next Configure.
void FlexibleLayoutButton::Reset() {
    inUse_ = false;
    if (platform::GameObject* shown = objectReference.Get()) shown->SetActive(false);
}

void FlexibleLayoutButton::OnClick() {
    // A button without an action stays silent as well.
    if (!onClick) return;
    if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->soundManager)
        hub->soundManager->PlayButtonSound();
    // The action may rebind this button (a flow opening its next box).
    auto action = onClick;
    action();
}
