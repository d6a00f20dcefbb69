#pragma once

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleElementSettings.h"

namespace platform {
class Text;
class Toggle;
}  // namespace platform

// A labelled on/off switch of the dialog. Its template binds the toggle's change to
// OnTriggerToggle.
class FlexibleToggle : public BaseFlexibleElement, public IFlexibleElement<ToggleSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleToggle";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Toggle> toggle;
    ToggleSettings settings;

    void Configure(const ToggleSettings& data) override;
    void Clear() override;
    // Reports the switch's state to the request's callback.
    void OnTriggerToggle();
};
