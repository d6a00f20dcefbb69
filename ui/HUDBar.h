#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

// A plain fill bar of the match HUD (energy, soul, stamina).
struct HUDBar {
    platform::Handle<platform::Image> image_fill;
    float defaultValue = 1;
    // Fills are value / factor.
    float factor = 1;

    void SetValue(float value) {
        if (platform::Image* image = image_fill.Get()) image->SetFillAmount(value / factor);
    }
    void Reset() { SetValue(defaultValue); }
    void UpdateIcon(const platform::Sprite& sprite) {
        if (platform::Image* image = image_fill.Get()) image->sprite = sprite;
    }
};
