/*
 * Puts hotspot actions on the lobby's buttons by index, after clearing the initialized ones.
 */
#include "match/LobbyHUD.h"

#include "ui/DynamicButton.h"
#include "world/InteractableAction.h"

void LobbyHUD::ConfigureInteractableAction(const std::vector<InteractableAction>& data) {
    ClearDynamicButtons();
    // Surplus actions are dropped: with three buttons, a fourth action gets none.
    for (size_t i = 0; i < data.size() && i < dynamicButtons.size(); ++i)
        if (DynamicButton* button = dynamicButtons[i].Get()) button->Configure(data[i]);
}

void LobbyHUD::ClearDynamicButtons() {
    // Handles that yield null and buttons not yet Initialized are skipped.
    for (const auto& handle : dynamicButtons)
        if (DynamicButton* button = handle.Get(); button && button->Initialized) button->Clear();
}
