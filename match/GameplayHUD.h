#pragma once

#include <vector>

#include "match/BaseHUD.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "ui/HUDBar.h"

class DynamicBar;
class DynamicButton;
class FacesetHandler;
struct InteractableAction;

// The local fighter's bars on the match HUD, reached through `instance` while the HUD exists.
class GameplayHUD : public BaseHUD {
public:
    // What the bars show: health, energy and stamina 0 to 1, soul points 0 to 10 (the bar fills
    // value / 10).
    float health = 1;
    float energy = 0;
    float stamina = 0;
    float soul = 0;

    // The health bar with its delayed damage bar, and the plain bars (the soul bar's factor is
    // 10). A bar not given is not drawn.
    platform::Handle<DynamicBar> healthBar;
    HUDBar energyBar;
    HUDBar soulBar;
    HUDBar staminaBar;
    // The local fighter's face portrait, following its movement state.
    platform::Handle<FacesetHandler> facesetHandler;

    // A lower value sinks the damage bar after its delay; a higher one fills both at once.
    void OnChangeHealth(float value);
    void OnChangeEnergy(float value);
    void OnChangeStamina(float value);
    void OnChangeSoul(float value);
    // A new local fighter: full health, soul and stamina at their defaults, energy as it was.
    void ResetComponent();

    // The action buttons a hotspot fills, in order; a hotspot offering more actions than there
    // are buttons shows only the first ones.
    std::vector<platform::Handle<DynamicButton>> dynamicButtons;
    // Shows one button per action, after clearing them all.
    void ConfigureInteractableAction(const std::vector<InteractableAction>& data) override;
    void ClearDynamicButtons() override;

    // The HUD's buttons. Options: the scene's options. Pause: the match flow's pause window.
    // Talk: a chat message typed on the touch keyboard.
    // Chat: the chat panel shown or hidden. Bag: the recovery items, after the loot picked up
    // since the last synchronisation is counted and the balances downloaded again. Abilities:
    // the ability menu.
    void OpenOptions();
    void Pause();
    void OpenChat();
    void EnableChat();
    void OpenInventory();
    void OpenAbility();
    // The bag's item window on the recovery items, and the ability menu.
    platform::Seam<void()> openInventory{"GameplayHUD.openInventory"};
    platform::Seam<void()> openAbility{"GameplayHUD.openAbility"};

    // Set when the HUD object is created.
    static platform::EngineHandle<GameplayHUD> instance;

protected:
    void Awake() override;
};
