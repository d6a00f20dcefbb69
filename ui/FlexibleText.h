#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/TextSettings.h"

namespace platform {
class Text;
}

// A text of the dialog.
class FlexibleText : public BaseFlexibleElement, public IFlexibleElement<FlexibleTextSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleText";

    platform::Handle<platform::Text> text;
    // The style last applied.
    ::TextSettings textSettings;
    FlexibleTextSettings Settings;

    void Configure(const FlexibleTextSettings& data) override;
    void Clear() override;
    // Alignment, size and colour from the style; the font from the dialog theme.
    void ConfigureText(const ::TextSettings& style);
    // The text only.
    void OverrideText(const std::string& message);
    // The text shown now.
    std::string TextSettings() const;
};
