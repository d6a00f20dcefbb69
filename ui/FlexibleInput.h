#pragma once

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleInputSettings.h"

namespace platform {
class InputField;
class Text;
}  // namespace platform

// A labelled text field of the dialog. Its template binds the field's end of editing to OnFinish.
class FlexibleInput : public BaseFlexibleElement, public IFlexibleElement<FlexibleInputSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleInput";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::InputField> inputField;
    FlexibleInputSettings::FinishAction onFinishInput;
    FlexibleInputSettings settings;

    void Configure(const FlexibleInputSettings& data) override;
    void Clear() override;
    // Reports the field's text with the request.
    void OnFinish();
};
