/*
 * Lets one engine button serve a changing action: the click listener is added once and reads
 * onClickEvent at press time, so Configure and Clear swap the action without touching the
 * listener.
 */
#include "ui/DynamicButton.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "ui/ButtonConfiguration.h"
#include "world/InteractableAction.h"

void DynamicButton::Configure(const InteractableAction& data) {
    onClickEvent = data.onClick;
    Initialized = true;
    if (ButtonConfiguration* configuration = _configuration.Get())
        configuration->OverrideIcon(data.icon);
    gameObject->SetActive(true);
    platform::Button* control = button.Get();
    if (!control) return;
    control->interactable = true;
    // Configure can run again for a new action, and a second listener would run that action twice
    // per press.
    if (!bound_) {
        platform::Handle<DynamicButton> self(this);
        control->onClick.Add([self] {
            if (DynamicButton* b = self.Get()) b->OnClick();
        });
        bound_ = true;
    }
}

void DynamicButton::OnClick() {
    // A copy: the action may clear this button.
    if (auto action = onClickEvent) action();
}

void DynamicButton::Clear() {
    gameObject->SetActive(false);
    Initialized = false;
    onClickEvent = nullptr;
    if (platform::Button* control = button.Get()) control->interactable = false;
}
