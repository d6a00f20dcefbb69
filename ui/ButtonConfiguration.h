#pragma once

#include <functional>
#include <string>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

struct CustomRectData;
struct IconData;

namespace platform {
class Button;
class Image;
}  // namespace platform

// A skinnable gameplay button: background, icon and frame images over a pressable control; a
// theme finds it by its tag.
class ButtonConfiguration : public platform::Behaviour {
public:
    platform::Handle<platform::Button> button;
    platform::Handle<platform::Image> background_image;
    platform::Handle<platform::Image> icon_image;
    // The frame.
    platform::Handle<platform::Image> trave_image;
    std::string tag;
    std::function<void()> onClickEvent;

    const std::string& Tag() const { return tag; }

    // The icon picture and its rectangle.
    void Configure(const IconData& data) { OverrideIcon(data); }
    void OverrideIcon(const IconData& data);
    void ConfigureRect(const CustomRectData& data);
    void OverrideIcon(const platform::Sprite& sprite) { SetIcon(sprite); }
    void SetIcon(const platform::Sprite& sprite);
    void OverrideBackground(const platform::Sprite& sprite);
    // No picture hides the frame; a later picture leaves it hidden.
    void SetFrameBackground(const platform::Sprite& sprite);
    // Every image white at that alpha.
    void SetAlpha(float amount);
    void SetPosition(platform::Vector2 position);
    void SetInteractable(bool value);
    void Enable(bool value);
};
