/*
 * Drives two image fills from one value: a rise sets both together, while a drop moves the health
 * fill at once and schedules the damage fill to follow. When the wait ends it sets the flag Update
 * checks, and Update lowers the damage fill frame by frame until it meets the health fill, then
 * clears the flag. A new drop or a reset cancels a pending wait, so no two are outstanding.
 */
#include "ui/DynamicBar.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

using platform::Image;

void DynamicBar::Initialize() {
    if (!reverseDirection) return;
    for (Image* image : {healthBar_image.Get(), damageBar_image.Get()})
        if (image) image->fillOrigin = 1;
}

void DynamicBar::Increase(float amount) {
    currentValue = std::min(amount, MAX_VALUE);
    ApplyColour();
    for (Image* image : {healthBar_image.Get(), damageBar_image.Get()})
        if (image) image->SetFillAmount(currentValue / factor);
}

void DynamicBar::Decrease(float amount) {
    currentValue = amount;
    if (Image* image = healthBar_image.Get()) image->SetFillAmount(amount / factor);
    ApplyColour();
    CancelPendingStart();
    // A sink left from the previous hit stops here, so the damage fill holds its level through the
    // new wait.
    if (isRunning_) OnStartComponent(false);
    platform::Handle<DynamicBar> self(this);
    pendingStart_ = StartWait(damageEffectStartTime, [self] {
        if (DynamicBar* bar = self.Get()) {
            // Forgotten first, so a later cancel does not try to stop a wait that has already
            // ended.
            bar->pendingStart_ = {};
            bar->OnStartComponent(true);
        }
    });
}

void DynamicBar::ResetComponent() {
    Increase(1);
    CancelPendingStart();
    OnStartComponent(false);
}

void DynamicBar::OnStartComponent(bool on) {
    sinking_ = on;
    isRunning_ = on;
}

void DynamicBar::Update() {
    if (!sinking_) return;
    Image* health = healthBar_image.Get();
    Image* damage = damageBar_image.Get();
    // An Increase during the wait leaves both fills equal, so the sinking then ends on its first
    // frame.
    if (!health || !damage || health->FillAmount() >= damage->FillAmount()) {
        OnStartComponent(false);
        return;
    }
    // With speed 0.5 and factor 2 the fill loses 0.25 per second.
    damage->SetFillAmount(damage->FillAmount() -
                          platform::Time::DeltaTime() * damageEffectSpeed / factor);
}

void DynamicBar::ApplyColour() {
    if (!useColorFade) return;
    Image* image = healthBar_image.Get();
    if (!image) return;
    // Decrease stores its amount unchecked, and a negative value would push the blend beyond
    // targetColor.
    const float t = std::clamp(currentValue, 0.0f, 1.0f);
    auto blend = [t](float from, float to) { return from + (to - from) * t; };
    image->color = {blend(targetColor.r, initialColor.r), blend(targetColor.g, initialColor.g),
                    blend(targetColor.b, initialColor.b), blend(targetColor.a, initialColor.a)};
}

void DynamicBar::CancelPendingStart() {
    if (pendingStart_.Valid()) StopWait(pendingStart_);
    pendingStart_ = {};
}
