#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

class ButtonConfiguration;
class GlobalInput;
struct Theme;

// The match HUD's control buttons, bound to the handlers of the HUD's input bridge. Hold
// controls (walking, block, charge, dash, jump) forward both their press and their release.
class GameplayButton : public platform::Behaviour {
public:
    // The HUD's input bridge.
    platform::Handle<GlobalInput> input;
    platform::Handle<ButtonConfiguration> leftButton;
    platform::Handle<ButtonConfiguration> rightButton;
    platform::Handle<ButtonConfiguration> jumpButton;
    platform::Handle<ButtonConfiguration> combatButton;
    platform::Handle<ButtonConfiguration> blockButton;
    platform::Handle<ButtonConfiguration> chargeButton;
    platform::Handle<ButtonConfiguration> auxiliarButton;
    platform::Handle<ButtonConfiguration> transformationButton;
    platform::Handle<ButtonConfiguration> interactableButton;
    platform::Handle<ButtonConfiguration> standButton;
    // The bag: use the selected recovery item, select the next.
    platform::Handle<ButtonConfiguration> executeBeanButton;
    platform::Handle<ButtonConfiguration> switchBeanButton;
    // Whether a hyper soul is equipped (`HyperSoulInventory.AlreadyEquipped`); the stand button
    // shows only then. Unconnected, it answers no.
    platform::Seam<bool()> standEquipped{"GameplayButton.standEquipped"};

    // The panel's buttons, for their opacity and theme.
    std::vector<platform::Handle<ButtonConfiguration>> buttonData;

    // Binds the buttons (once) and makes the HUD's bridge the one in use.
    void Initialize();
    void SetAlpha(float alpha);
    // Every button whose tag has an icon in the theme takes the theme's backgrounds and that icon.
    void SetTheme(const Theme& theme);
    // One button in the theme: its background and frame, and the theme's icon of its tag.
    static void ApplyTheme(ButtonConfiguration& button, const Theme& theme);
    // The first button with that tag, or none.
    ButtonConfiguration* GetButtonConfiguration(std::string_view tag) const;

private:
    bool bound_ = false;
};
