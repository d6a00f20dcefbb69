#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleElementSettings.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// A labelled value with an increase and a decrease button (the first and second of `buttons`,
// bound to OnClick(true) and OnClick(false) by the template). Clearing keeps the label and the
// value text until the next request.
class FlexibleNumeral : public BaseFlexibleElement,
                        public IFlexibleElement<FlexibleNumeralSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleNumeral";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Text> value_text;
    FlexibleNumeralSettings settings;
    std::vector<platform::Handle<platform::Button>> buttons;

    // Starts with its increase button not interactable: the owner decides when it may grow.
    void Configure(const FlexibleNumeralSettings& data) override;
    void Clear() override {}
    // Asks the owner for the new value text and shows it (empty when no owner answers).
    virtual void OnClick(bool up);
    void EnableIncreaseButton(bool value);
    void EnableDecreaseButton(bool value);
    void UpdateNumerical(const std::string& value);

protected:
    void Fill(const FlexibleNumeralSettings& data);
    // The owner's answer, or the empty text.
    std::string Ask(bool up);
};

// The same widget choosing a mode: a click tells the owner, who shows the new mode through
// UpdateNumerical; the buttons stay as they are.
class FlexibleMode : public FlexibleNumeral {
public:
    static constexpr const char* kTypeName = "FlexibleMode";

    void Configure(const FlexibleNumeralSettings& data) override;
    void OnClick(bool up) override;
};
