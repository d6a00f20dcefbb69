#pragma once

#include <functional>

#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleElementSettings.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

// A labelled slider of the dialog. Its template binds the slider's release to OnFinishSlider.
// Clearing keeps the label and the value until the next request.
class FlexibleSlider : public BaseFlexibleElement, public IFlexibleElement<FlexibleSliderSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleSlider";

    platform::Handle<platform::Text> text;
    platform::Handle<platform::Slider> sliderComponent;
    std::function<void(float)> onFinishSlider;

    void Configure(const FlexibleSliderSettings& data) override;
    void Clear() override {}
    void OnFinishSlider();
};
