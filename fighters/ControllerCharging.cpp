#include "fighters/ControllerCharging.h"

#include <algorithm>

#include "fighters/PlayerInstance.h"
#include "match/GameplayHUD.h"

void ControllerCharging::IncreaseEnergy(float value) {
    _instance->ChargeEnergy = std::min(_instance->ChargeEnergy + value, kMaxEnergy);
    UpdateChargeRenderer();
}

void ControllerCharging::UpdateChargeRenderer() {
    _mp = _instance->ChargeEnergy / kMaxEnergy;
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeEnergy(_mp);
}
