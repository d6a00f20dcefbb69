#include "match/GameplayHUD.h"

#include "ui/DynamicBar.h"
#include "ui/DynamicButton.h"
#include "world/InteractableAction.h"

platform::EngineHandle<GameplayHUD> GameplayHUD::instance;

void GameplayHUD::Awake() {
    instance = this;
}

void GameplayHUD::OnChangeHealth(float value) {
    health = value;
    DynamicBar* bar = healthBar.Get();
    if (!bar) return;
    if (value < bar->CurrentValue())
        bar->Decrease(value);
    else
        bar->Increase(value);
}

void GameplayHUD::OnChangeEnergy(float value) {
    energy = value;
    energyBar.SetValue(value);
}

void GameplayHUD::OnChangeStamina(float value) {
    stamina = value;
    staminaBar.SetValue(value);
}

void GameplayHUD::OnChangeSoul(float value) {
    soul = value;
    soulBar.SetValue(value);
}

void GameplayHUD::ResetComponent() {
    health = 1;
    if (DynamicBar* bar = healthBar.Get()) bar->ResetComponent();
    // The energy bar keeps what it shows: the fighter's charging part keeps it up to date.
    soul = soulBar.defaultValue;
    soulBar.Reset();
    stamina = staminaBar.defaultValue;
    staminaBar.Reset();
}

void GameplayHUD::ConfigureInteractableAction(const std::vector<InteractableAction>& data) {
    ClearDynamicButtons();
    for (size_t i = 0; i < data.size() && i < dynamicButtons.size(); ++i)
        if (DynamicButton* button = dynamicButtons[i].Get()) button->Configure(data[i]);
}

void GameplayHUD::ClearDynamicButtons() {
    for (const auto& handle : dynamicButtons)
        if (DynamicButton* button = handle.Get(); button && button->Initialized) button->Clear();
}
