#include "match/GameplayHUD.h"

#include "ui/DynamicBar.h"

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
