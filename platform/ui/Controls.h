#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"

namespace platform {

class Graphic;
class RectTransform;

// A control the player can use. It reacts only while `interactable` is set and it is active and
// enabled.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    // The graphic that shows the control's state.
    Handle<Graphic> targetGraphic;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
};

// A push button. `onClick` fires when a press is released over it; hold controls use the
// separate press and release events.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    // A hold ends when its button goes away: the release would otherwise never come.
    void OnDisable() override;

private:
    bool pressed_ = false;
};

// An on/off switch; a click flips it. `graphic` (the check mark) is shown while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Handle<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowState();
    bool isOn_ = true;
};

// A value between `minValue` and `maxValue` picked along the slider's width. `onValueChanged`
// follows the value while the pointer moves; `onRelease` reports the value when it lets go.
class Slider : public Selectable,
               public IPointerDownHandler,
               public IDragHandler,
               public IPointerUpHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    Event<float> onRelease;
    // Stretched from the left to the value, when set.
    Handle<RectTransform> fillRect;

    float Value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    float Clamp(float value) const;
    void Apply(float value, bool notify);
    void FromPointer(const PointerEventData& data);
    float value_ = 0;
    bool pressed_ = false;
};

}  // namespace platform
