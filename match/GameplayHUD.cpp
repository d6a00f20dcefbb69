#include "match/GameplayHUD.h"

#include "core/GameOptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/DynamicBar.h"
#include "ui/DynamicButton.h"
#include "ui/FlexibleWindow.h"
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

void GameplayHUD::OpenOptions() {
    // The shared dialog may hold the spawn window or a match result: the options would take
    // its place and its buttons with it.
    if (FlexibleWindow* dialog = FlexibleWindow::instance.Get(); dialog && dialog->IsOpenned) {
        platform::Log::Info("options: the dialog is in use");
        return;
    }
    if (GameOptions* options = platform::GameObject::FindObjectOfType<GameOptions>())
        options->RequestOpen();
}
