#pragma once

#include <functional>
#include <string>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

// A slot widget: a picture, a text and a button. Its template binds the button to OnClickEvent.
class SingleSlot : public platform::Behaviour {
public:
    platform::Handle<platform::Image> image;
    platform::Handle<platform::Button> button;
    platform::Handle<platform::Text> text;
    std::function<void()> onClickEvent;

    void Configure(const std::string& value);
    void Configure(const platform::Sprite& picture);
    void Configure(std::function<void()> action) { onClickEvent = std::move(action); }
    void Enable(bool value);
    // Not interactable, and the text emptied.
    void Reset();
    void OnClickEvent();
};

// A filled image following an authored slider: fill = value / factor.
class SliderComponent : public platform::Behaviour {
public:
    platform::Handle<platform::Image> mask;
    float factor = 1;

    void UpdateValue(float value);
};

// A description in a colour. Nothing calls it.
class SelectionBlock : public platform::Behaviour {
public:
    platform::Handle<platform::Text> descriptionTxt;

    void UpdateDescription(platform::Color color, const std::string& description);
};
