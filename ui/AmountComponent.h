#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class RectTransform;
class Text;
}  // namespace platform

// A quantity picker: plus and minus around an amount that never goes below 1. Its template binds
// the plus button to OnClick(true) and the minus button to OnClick(false).
class AmountComponent : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Amount Component";

    struct UI {
        platform::Handle<platform::Text> amount_text;
        // Plus and minus.
        platform::Handle<platform::Button> rightButton;
        platform::Handle<platform::Button> leftButton;

        void UpdateText(const std::string& text);
        void EnableLeftButton(bool value);
        void EnableRightButton(bool value);
    };

    UI _ui;
    platform::Handle<platform::RectTransform> rect;
    std::function<void(bool increase)> onChangeValue;
    int defaultAmount = 1;
    int Amount = 1;
    bool Enabled = false;

    void Initialize();
    // Plus adds one without bound; minus takes one away while above 1; then the owner hears.
    void OnClick(bool increase);
    void SetPosition(platform::Vector2 position);
    void Enable(bool value);
    void ResetComponent();
};
