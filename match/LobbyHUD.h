#pragma once

#include <vector>

#include "match/BaseHUD.h"
#include "platform/engine/Object.h"

class ButtonConfiguration;
class DynamicButton;

// The HUD of the walkable lobby: the action buttons the hotspots fill, and the buttons to the
// abilities and to the bag.
class LobbyHUD : public BaseHUD {
public:
    std::vector<platform::Handle<DynamicButton>> dynamicButtons;
    platform::Handle<ButtonConfiguration> abilityButton;
    platform::Handle<ButtonConfiguration> inventoryButton;

    void ConfigureInteractableAction(const std::vector<InteractableAction>& data) override;
    void ClearDynamicButtons() override;
};
