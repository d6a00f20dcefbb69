/*
 * Sizes a dialog through the inherited two-argument ConfigureWidth and ConfigureHeight, using
 * either the configured or the default dimensions. Reset drops the window's data before restoring
 * the default size, while Clear leaves the size as it is.
 */
#include "ui/FlexibleWindowEvent.h"

#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"

void FlexibleWindowEvent::ConfigureWidth() {
    ConfigureWidth(backgroundWidth, scrollWidthOffset);
}

void FlexibleWindowEvent::ConfigureHeight(float elementHeight) {
    platform::RectTransform* canvas = canvasRect.Get();
    float canvasHeight = canvas ? canvas->Height() : 0;
    platform::Log::Info(canvasHeight);
    // The limit grows with the canvas: at the default sizes a canvas 200 high gives 200 - 164.3 +
    // 86 = 121.7.
    float limit = canvasHeight - baseScreenHeight + backgroundHeight;
    float height = CalculeHeight();
    // elementHeight counts only in this test and is not added to the height that is set.
    if (useHeightLimit && height + elementHeight > limit) {
        ConfigureHeight(limit, scrollHeightOffset);
    } else {
        ConfigureHeight(height + scrollHeightOffset, scrollHeightOffset);
    }
    CentralizeScroll();
}

void FlexibleWindowEvent::ResetWidth() {
    ConfigureWidth(defaultBackgroundWidth, scrollWidthOffset);
}
void FlexibleWindowEvent::ResetHeight() {
    ConfigureHeight(defaultBackgroundHeight, scrollHeightOffset);
}

void FlexibleWindowEvent::Reset() {
    ClearFlexibleData();
    ResetWidth();
    ResetHeight();
}

void FlexibleWindowEvent::Clear() {
    ClearFlexibleData();
}
