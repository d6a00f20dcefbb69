#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "ui/ScrollProperty.h"

struct CustomRectData;

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform
struct FlexibleWindowSettings;

// The dialog's widgets. The close button's click is bound to InputClose.
class FlexibleWindowUI : public platform::Behaviour {
public:
    platform::Handle<platform::Image> tittleRect;
    platform::Handle<platform::Text> tittle_Text;
    platform::Handle<platform::Image> background;
    platform::Handle<platform::Button> closeButton;
    ::ScrollProperty scrollProperty;
    ::ScrollProperty horizontalButtonProperty;
    std::function<void()> OnCloseEvent;

    // Applies the theme: sprites, the title's font and size, and the placements.
    void Initialize(const FlexibleWindowSettings& settings);
    static void ConfigureRect(platform::RectTransform* rect, const CustomRectData& data);
    void ConfigureTittle(const std::string& tittle);
    void InputClose();

    platform::Image* Background() const { return background.Get(); }
    platform::Button* CloseButton() const { return closeButton.Get(); }
    const ::ScrollProperty& ScrollProperty() const { return scrollProperty; }
    const ::ScrollProperty& HorizontalButtonProperty() const { return horizontalButtonProperty; }
};
