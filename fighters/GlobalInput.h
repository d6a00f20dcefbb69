#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

class PlayerCommand;
class PlayerInstance;

// The one bridge from the match HUD's buttons, the technique buttons and the joystick to the
// local fighter's command layer. Its `instance` is also how the rest of the game reaches the
// local fighter: `GlobalInput::instance->Instance()`. Every handler does nothing while no local
// fighter is set.
class GlobalInput : public platform::Behaviour {
public:
    // The bridge in use; the match HUD sets it when it is initialised.
    static platform::EngineHandle<GlobalInput> instance;
    // The local fighter's command layer; set by the local fighter's network creation.
    platform::Handle<PlayerCommand> _controller;

    // The local fighter, or none.
    PlayerInstance* Instance() const;

    // Makes this object the bridge in use.
    void Initialize() { instance = this; }
    void Configure(PlayerCommand* controller);

    // The hotspot action: only while the fighter stands in a hotspot on the ground.
    void OnTriggerInteractable();
    void OnAuxiliarButton();
    void OnStopAuxiliarButton();
    void TechniqueDelay(bool pressed);
    void OnBlock();
    void OnStopBlock();
    void OnCharge();
    void OnStopCharge();
    void OnJump();
    void OnStopJump();
    // From the technique buttons: pressed, released.
    void RequestTechnique(int index);
    void OnOutputTechnique(int index);
    void OnCombat();
    // From the joystick: walk, and stop on release.
    void OnMovement(int direction);
    void StopMovementInstantly(int currentDirection);
    void OnRight();
    void OnStopRight();
    void OnLeft();
    void OnStopLeft();
    void OnTransformation();
    // The in-match recovery-item bar: next item, use it.
    void SwitchBean();
    void UseBean();
    // Calls or dismisses the local fighter's stand companion.
    void RequestStand();
    // No effect.
    void ChangeTechnique() {}
    void OnTechnique() {}
    void RequestSmallBlast() {}
    void OnInteractionButton() {}

private:
    PlayerCommand* Command() const { return _controller.Get(); }
};
