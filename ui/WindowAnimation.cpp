/*
 * Routes the open and close requests of one window animation to its motor and controls the end
 * value of the overlay's fade. ExternalOpen and ExternalClose store the window pair in `param`
 * first, because BaseOpen and BaseClose read it from there. An overridden fade end lasts until
 * ResetAlpha, which ExternalClose calls once the close has ended.
 */
#include "ui/WindowAnimation.h"

#include "platform/engine/Log.h"
#include "ui/WindowAnimationMotor.h"

void WindowAnimation::ExternalOpen(const WindowParam& windowParam, std::function<void()> onOpen) {
    param = windowParam;
    BaseOpen(0, std::move(onOpen));
}

void WindowAnimation::ExternalClose(const WindowParam& windowParam, std::function<void()> onClose) {
    param = windowParam;
    // The close may end after this object is destroyed, so the callback holds a handle: the fade
    // reset is then skipped, while `onClose` still runs.
    platform::Handle<WindowAnimation> self(this);
    BaseClose([self, onClose = std::move(onClose)] {
        if (WindowAnimation* animation = self.Get(); animation && animation->isAlphaOverrided)
            animation->ResetAlpha();
        if (onClose) onClose();
    });
}

void WindowAnimation::BaseOpen(int windowIndex, std::function<void()> onOpen) {
    if (WindowAnimationMotor* motor = Motor()) {
        motor->Open(param, windowIndex, std::move(onOpen));
    } else {
        platform::Log::Error("window animation '", gameObject->Name(), "' has no motor");
    }
}

void WindowAnimation::BaseClose(std::function<void()> onClose) {
    if (WindowAnimationMotor* motor = Motor()) {
        motor->Close(param, std::move(onClose));
    } else {
        platform::Log::Error("window animation '", gameObject->Name(), "' has no motor");
    }
}

void WindowAnimation::JustOpen(std::function<void()> onOpen) {
    if (WindowAnimationMotor* motor = Motor()) motor->JustOpen(std::move(onOpen));
}

void WindowAnimation::JustClose(std::function<void()> onClose) {
    if (WindowAnimationMotor* motor = Motor()) motor->JustClose(std::move(onClose));
}

void WindowAnimation::OverrideAlpha(float amount) {
    isAlphaOverrided = true;
    if (WindowAnimationMotor* motor = Motor()) motor->OverrideEndValue(amount);
}

void WindowAnimation::ResetAlpha() {
    isAlphaOverrided = false;
    if (WindowAnimationMotor* motor = Motor()) motor->OverrideEndValue(baseAlpha);
}

void WindowAnimation::FadeAnimation(std::function<void()> onOpen) {
    // Set before JustOpen so that the fade starts with its new end. Going from 0 to 1.2, the value
    // passes full opacity (1) at 1/1.2, about 83% of its range.
    OverrideAlpha(1.2f);
    if (WindowAnimationMotor* motor = Motor()) {
        motor->JustOpen([onOpen = std::move(onOpen)] {
            if (onOpen) onOpen();
        });
    }
}
