/*
 * Turns a new health value into a fall or a rise of the bar by comparing it with the value shown,
 * and does nothing without a bar.
 */
#include "match/OpponentHUD.h"

#include "ui/DynamicBar.h"

void OpponentHUD::ResetComponent() {
    if (DynamicBar* bar = healthComponent.Get()) bar->ResetComponent();
}

void OpponentHUD::OnChangeHealth(float value) {
    DynamicBar* bar = healthComponent.Get();
    if (!bar) return;
    if (value < bar->CurrentValue())
        bar->Decrease(value);
    else
        bar->Increase(value);
}
