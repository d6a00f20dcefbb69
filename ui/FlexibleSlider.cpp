/*
 * Shows a labelled slider at the requested value and, on release, passes its current value to the
 * callback kept from the last request.
 */
#include "ui/FlexibleSlider.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"

void FlexibleSlider::Configure(const FlexibleSliderSettings& data) {
    onFinishSlider = data.OnFinishSlider;
    if (platform::Text* label = text.Get()) label->text = data.tittle;
    if (platform::Slider* slider = sliderComponent.Get())
        slider->SetValueWithoutNotify(data.initialValue);
    Show();
}

void FlexibleSlider::OnFinishSlider() {
    platform::Slider* slider = sliderComponent.Get();
    if (!slider || !onFinishSlider) return;
    // The copy keeps the callable alive if it configures this slider again.
    auto handler = onFinishSlider;
    handler(slider->Value());
}
