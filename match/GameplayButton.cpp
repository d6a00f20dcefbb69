/*
 * Connects the on-screen controls to GlobalInput through member function pointers, and handles
 * their look by tag. Initialize binds the named button handles, whereas SetAlpha, SetTheme and
 * GetButtonConfiguration walk buttonData, so a button has to be in both places to be pressed and
 * styled. Empty handles are skipped throughout.
 */
#include "match/GameplayButton.h"

#include "fighters/GlobalInput.h"
#include "platform/ui/Controls.h"
#include "records/Theme.h"
#include "ui/ButtonConfiguration.h"

namespace {

using Handler = void (GlobalInput::*)();

// Null covers both an empty configuration handle and a configuration without a button, so Bind
// needs a single test.
platform::Button* ControlOf(const platform::Handle<ButtonConfiguration>& configuration) {
    ButtonConfiguration* c = configuration.Get();
    return c ? c->button.Get() : nullptr;
}

// The press runs `down` and the release `up` (none for a press-only control).
void Bind(const platform::Handle<ButtonConfiguration>& configuration,
          platform::Handle<GlobalInput> input, Handler down, Handler up = nullptr) {
    platform::Button* button = ControlOf(configuration);
    if (!button) return;
    // The bridge is held by handle and looked up at each press, so a press after its destruction
    // does nothing.
    button->onPointerDown.Add([input, down] {
        if (GlobalInput* bridge = input.Get()) (bridge->*down)();
    });
    if (!up) return;
    button->onPointerUp.Add([input, up] {
        if (GlobalInput* bridge = input.Get()) (bridge->*up)();
    });
}

}  // namespace

void GameplayButton::Initialize() {
    GlobalInput* bridge = input.Get();
    if (!bridge) return;
    bridge->Initialize();
    // Handlers are added, not replaced, so binding twice would run each action twice per press. A
    // button assigned after the first successful call is not bound by later ones.
    if (!bound_) {
        platform::Handle<GlobalInput> in(bridge);
        Bind(leftButton, in, &GlobalInput::OnLeft, &GlobalInput::OnStopLeft);
        Bind(rightButton, in, &GlobalInput::OnRight, &GlobalInput::OnStopRight);
        Bind(jumpButton, in, &GlobalInput::OnJump, &GlobalInput::OnStopJump);
        Bind(combatButton, in, &GlobalInput::OnCombat);
        Bind(blockButton, in, &GlobalInput::OnBlock, &GlobalInput::OnStopBlock);
        Bind(chargeButton, in, &GlobalInput::OnCharge, &GlobalInput::OnStopCharge);
        Bind(auxiliarButton, in, &GlobalInput::OnAuxiliarButton,
             &GlobalInput::OnStopAuxiliarButton);
        Bind(transformationButton, in, &GlobalInput::OnTransformation);
        Bind(interactableButton, in, &GlobalInput::OnTriggerInteractable);
        Bind(standButton, in, &GlobalInput::RequestStand);
        Bind(executeBeanButton, in, &GlobalInput::UseBean);
        Bind(switchBeanButton, in, &GlobalInput::SwitchBean);
        bound_ = true;
    }
    // Outside the guard on purpose of refresh: each call to Initialize asks again whether the
    // stand is equipped.
    if (ButtonConfiguration* stand = standButton.Get()) stand->Enable(standEquipped());
}

void GameplayButton::SetAlpha(float alpha) {
    for (const auto& handle : buttonData)
        if (ButtonConfiguration* button = handle.Get()) button->SetAlpha(alpha);
}

void GameplayButton::ApplyTheme(ButtonConfiguration& button, const Theme& theme) {
    // The backgrounds change only on a tag match, so a button without an icon in the theme keeps
    // its whole look. The loop does not stop at a match: with a repeated tag, the last icon is
    // configured last.
    for (const ThemeIconData& icon : theme.Data()) {
        if (icon.Tag() != button.Tag()) continue;
        button.OverrideBackground(theme.ButtonBackground());
        button.SetFrameBackground(theme.FrameBackground());
        button.Configure(icon);
    }
}

void GameplayButton::SetTheme(const Theme& theme) {
    for (const auto& handle : buttonData)
        if (ButtonConfiguration* button = handle.Get()) ApplyTheme(*button, theme);
}

ButtonConfiguration* GameplayButton::GetButtonConfiguration(std::string_view tag) const {
    for (const auto& handle : buttonData)
        if (ButtonConfiguration* button = handle.Get(); button && button->Tag() == tag)
            return button;
    return nullptr;
}
