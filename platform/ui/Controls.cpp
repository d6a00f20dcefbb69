/*
 * Turns pointer events into state and notifications for push buttons, on/off switches and sliders.
 * Button and Slider remember an accepted press in pressed_, and a release without one is ignored.
 * Toggle and Slider store the new state and refresh what they show before raising onValueChanged,
 * so a handler finds both in step.
 */
#include "platform/ui/Controls.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
    // A hold ends even when the button was switched off during it.
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnDisable() {
    if (!pressed_) return;
    // Cleared before the event, so a release that still arrives finds nothing to end and the hold
    // is reported once.
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    ShowState();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* mark = graphic.Get()) mark->gameObject->SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

float Slider::Clamp(float value) const {
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    // NaN differs even from itself, so storing it would make each later Apply look like a change.
    if (std::isnan(value)) value = lo;
    value = Mathf::Clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::Apply(float value, bool notify) {
    value = Clamp(value);
    // Compared after clamping: at 1 in a 0 to 1 range, a request for 5 raises nothing.
    bool changed = value != value_;
    value_ = value;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = NormalizedValue();
    }
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Apply(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(normalized));
}

void Slider::FromPointer(const PointerEventData& data) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Rect area = rect->WorldRect();
    if (area.width <= 0) return;
    SetNormalizedValue((data.position.x - area.x) / area.width);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (!IsInteractable()) return;
    pressed_ = true;
    FromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (pressed_ && IsInteractable()) FromPointer(data);
}

void Slider::OnPointerUp(const PointerEventData&) {
    // Interactability is not asked here, so a drag cut short by switching the slider off still
    // reports its value.
    if (!pressed_) return;
    pressed_ = false;
    onRelease.Invoke(value_);
}

}  // namespace platform
