#include "fighters/AuraController.h"

#include "platform/GameObject.h"

void AuraController::SetAuraActive(bool active) {
    if (AuraObject) AuraObject->SetActive(active);
}
