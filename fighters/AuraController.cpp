/*
 * Switches the aura object on or off; without one, nothing happens.
 */
#include "fighters/AuraController.h"

#include "platform/engine/GameObject.h"

void AuraController::SetAuraActive(bool active) {
    if (AuraObject) AuraObject->SetActive(active);
}
