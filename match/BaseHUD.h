#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

struct InteractableAction;

// What the hotspots of the map reach on either HUD kind (the fight HUD or the walkable lobby's):
// the action buttons they fill and clear.
class BaseHUD : public platform::Behaviour {
public:
    // Shows one button per action, after clearing them all; actions beyond the buttons are not
    // shown.
    virtual void ConfigureInteractableAction(const std::vector<InteractableAction>& data) = 0;
    virtual void ClearDynamicButtons() = 0;
};
