/*
 * Passes HUD and joystick input on to the local fighter. Most handlers look up the command layer
 * and call its matching method, while the hotspot, recovery-item and stand actions go through the
 * fighter's links to parts assembled separately. Both routes begin at `_controller`, so until it
 * is set the input is dropped.
 */
#include "fighters/GlobalInput.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/PlayerCommand.h"
#include "fighters/PlayerInstance.h"

platform::EngineHandle<GlobalInput> GlobalInput::instance;

// Goes through the command layer, so the result is null when there is no command layer or when
// that layer has no fighter.
PlayerInstance* GlobalInput::Instance() const {
    PlayerCommand* command = Command();
    return command ? command->Instance() : nullptr;
}

void GlobalInput::Configure(PlayerCommand* controller) {
    _controller = controller;
}

void GlobalInput::OnTriggerInteractable() {
    PlayerInstance* fighter = Instance();
    if (!fighter) return;
    BaseInteractableHandler* handler = fighter->InteractableHandler.Get();
    // Both conditions come before the sound, so a press in the air or away from a hotspot is
    // silent.
    if (!handler || !fighter->Grounded) return;
    StaticComponents* hub = StaticComponents::instance.Get();
    // The sound is optional: without the hub or its sound manager the hotspot still triggers.
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
    CallLink(fighter->partLinks.OnTriggerInteractable, handler, fighter);
}

void GlobalInput::OnAuxiliarButton() {
    if (PlayerCommand* command = Command()) command->OnAuxiliarButton();
}

void GlobalInput::OnStopAuxiliarButton() {
    if (PlayerCommand* command = Command()) command->OnStopAuxiliarButton();
}

void GlobalInput::TechniqueDelay(bool pressed) {
    if (PlayerCommand* command = Command()) command->TechniqueDelay(pressed);
}

void GlobalInput::OnBlock() {
    if (PlayerCommand* command = Command()) command->OnBlock();
}

void GlobalInput::OnStopBlock() {
    if (PlayerCommand* command = Command()) command->OnStopBlock();
}

void GlobalInput::OnCharge() {
    if (PlayerCommand* command = Command()) command->OnCharge();
}

void GlobalInput::OnStopCharge() {
    if (PlayerCommand* command = Command()) command->OnStopCharge();
}

void GlobalInput::OnJump() {
    if (PlayerCommand* command = Command()) command->OnJump();
}

void GlobalInput::OnStopJump() {
    if (PlayerCommand* command = Command()) command->StopJump();
}

void GlobalInput::RequestTechnique(int index) {
    if (PlayerCommand* command = Command()) command->OnTechnique(index);
}

void GlobalInput::OnOutputTechnique(int index) {
    if (PlayerCommand* command = Command()) command->OnOutputTechnique(index);
}

void GlobalInput::OnCombat() {
    if (PlayerCommand* command = Command()) command->OnCombat();
}

// The joystick uses the instant movement calls, while the left and right buttons below use
// `OnMovement` and `OnStopMovement`.
void GlobalInput::OnMovement(int direction) {
    if (PlayerCommand* command = Command()) command->MovementInstantly(direction);
}

void GlobalInput::StopMovementInstantly(int currentDirection) {
    if (PlayerCommand* command = Command()) command->StopMovementInstantly(currentDirection);
}

// Right is direction 1 and left is -1. The release handlers pass the same sign as their press,
// which tells the command layer which direction ended.
void GlobalInput::OnRight() {
    if (PlayerCommand* command = Command()) command->OnMovement(1);
}

void GlobalInput::OnStopRight() {
    if (PlayerCommand* command = Command()) command->OnStopMovement(1);
}

void GlobalInput::OnLeft() {
    if (PlayerCommand* command = Command()) command->OnMovement(-1);
}

void GlobalInput::OnStopLeft() {
    if (PlayerCommand* command = Command()) command->OnStopMovement(-1);
}

void GlobalInput::OnTransformation() {
    if (PlayerCommand* command = Command()) command->OnTransformation();
}

// This and the two handlers below bypass the command layer's own methods and need only the
// fighter. If the link is empty, the press does nothing except for the log entry.
void GlobalInput::SwitchBean() {
    if (PlayerInstance* fighter = Instance()) CallLink(fighter->partLinks.SwitchBean);
}

void GlobalInput::UseBean() {
    if (PlayerInstance* fighter = Instance()) CallLink(fighter->partLinks.UseBean);
}

void GlobalInput::RequestStand() {
    if (PlayerInstance* fighter = Instance()) CallLink(fighter->partLinks.ActiveStand);
}
