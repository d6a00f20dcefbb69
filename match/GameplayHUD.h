#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "ui/HUDBar.h"

class DynamicBar;
class DynamicButton;
class FacesetHandler;
struct InteractableAction;

// The local fighter's bars on the match HUD, reached through `instance` while the HUD exists.
class GameplayHUD : public platform::Behaviour {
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
    void ConfigureInteractableAction(const std::vector<InteractableAction>& data);
    void ClearDynamicButtons();
    // The HUD's options button: the scene's options.
    void OpenOptions();

    // Set when the HUD object is created.
    static platform::EngineHandle<GameplayHUD> instance;

protected:
    void Awake() override;
};
