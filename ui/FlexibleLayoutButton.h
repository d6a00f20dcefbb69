#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class LayoutElement;
class Text;
}  // namespace platform
struct FlexibleButtonData;

// A footer button of the dialog and of the list popup. Its template binds the button's click to
// OnClick. `Enabled` is the in-use flag, not the component's switch (which stays SetEnabled).
class FlexibleLayoutButton : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Flexible Layout Button";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Image> button_image;
    platform::Handle<platform::GameObject> objectReference;
    platform::Handle<platform::Button> button_component;
    std::function<void()> onClick;

    bool Enabled() const { return inUse_; }
    void Enabled(bool value) { inUse_ = value; }

    // Binds the request to this button: label, action, interactable state, sprite and width.
    void Configure(FlexibleButtonData& data);
    void Configure(const std::string& tittle, std::function<void()> action);
    void EnableButton(bool interactable);
    void Reset();
    void Clear() {}
    // The click sound, then the action; nothing without an action.
    void OnClick();

private:
    platform::LayoutElement* Layout();
    platform::Handle<platform::LayoutElement> _layoutElement;
    bool inUse_ = false;
};
