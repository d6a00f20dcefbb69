#pragma once

#include <functional>
#include <string>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"

class FlexibleLayoutButton;

// A footer button request. Callers keep the record (shared) and reach the button it was bound to
// through `Component`, to enable it later.
struct FlexibleButtonData {
    std::string tittle;
    std::function<void()> onClickEvent;
    // Interactable.
    bool buttonState = false;
    // None: the theme's default.
    platform::Sprite ButtonSprite;
    platform::Handle<FlexibleLayoutButton> Component;
    float buttonWidth = 110;

    FlexibleButtonData() = default;
    FlexibleButtonData(std::string tittle_, std::function<void()> onClickEvent_, bool buttonState_)
        : tittle(std::move(tittle_)),
          onClickEvent(std::move(onClickEvent_)),
          buttonState(buttonState_) {}
};
