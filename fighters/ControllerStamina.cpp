/*
 * Leaves the per-frame list on request and redraws while a HUD exists.
 */
#include "fighters/ControllerStamina.h"

#include "match/GameplayHUD.h"

void ControllerStamina::StopRestaure() {
    Unregister();
}

void ControllerStamina::RefreshDisplay() {
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeStamina(currentStamina);
}
