#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "ui/WindowParam.h"

class WindowAnimationMotor;

// One window animation: the overlay fade of its motor, the window pair it switches, and the
// overlay's fade end, which a caller may override until the next close.
class WindowAnimation : public platform::Behaviour {
public:
    platform::Handle<WindowAnimationMotor> _motor;
    WindowParam param;
    bool isAlphaOverrided = false;
    float baseAlpha = 0.7f;

    WindowAnimationMotor* Motor() const { return _motor.Get(); }

    void ExternalOpen(const WindowParam& windowParam, std::function<void()> onOpen);
    // Restores the normal fade end before `onClose` when it was overridden.
    void ExternalClose(const WindowParam& windowParam, std::function<void()> onClose);
    void JustOpen(std::function<void()> onOpen);
    // Keeps an overridden fade end.
    void JustClose(std::function<void()> onClose);
    void OverrideAlpha(float amount);
    void ResetAlpha();
    // The overlay alone, fading to 1.2 (so it is fully dark before its end).
    void FadeAnimation(std::function<void()> onOpen);

    // With the stored `param`; the window index is carried and not used.
    void BaseOpen(int windowIndex, std::function<void()> onOpen);
    void BaseClose(std::function<void()> onClose);
};
