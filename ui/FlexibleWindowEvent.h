#pragma once

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleWindow.h"

namespace platform {
class RectTransform;
}

// A dialog of fixed default size with an optional height limit from the canvas height. Nothing in
// the game opens it.
class FlexibleWindowEvent : public BaseFlexibleWindow {
public:
    platform::Handle<platform::RectTransform> canvasRect;
    float defaultBackgroundWidth = 62;
    float defaultBackgroundHeight = 40;
    float backgroundWidth = 62;
    float backgroundHeight = 86;
    float scrollWidthOffset = 24;
    float scrollHeightOffset = 40;
    float baseScreenHeight = 164.3f;
    bool useHeightLimit = false;

    using BaseFlexibleWindow::ConfigureHeight;
    using BaseFlexibleWindow::ConfigureWidth;
    void ConfigureWidth();
    void ConfigureHeight(float elementHeight);
    void ResetWidth();
    void ResetHeight();
    void Reset();
    void Clear();
};
