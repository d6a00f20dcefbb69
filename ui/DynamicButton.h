#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class ButtonConfiguration;
struct IconData;

struct InteractableAction;
namespace platform {
class Button;
}

// An action button that a hotspot or an NPC offers on the HUD: hidden until it is given an
// action, then showing the action's icon and running it when pressed.
class DynamicButton : public platform::Behaviour {
public:
    platform::Handle<ButtonConfiguration> _configuration;
    platform::Handle<platform::Button> button;
    bool Initialized = false;
    std::function<void()> onClickEvent;

    // Takes the hotspot's or NPC's action and its icon; the button shows and can be pressed.
    void Configure(const InteractableAction& data);
    // Runs the action, when there is one.
    void OnClick();
    // Hidden and unpressable again.
    void Clear();

private:
    bool bound_ = false;
};
