/*
 * Sets the gauge to a given amount and redraws it, if a HUD exists.
 */
#include "fighters/ControllerST.h"

#include "match/GameplayHUD.h"

void ControllerST::Configure(float amount) {
    currentStamina = amount;
    RefreshDisplay();
}

void ControllerST::RefreshDisplay() {
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeSoul(currentStamina * 10);
}
