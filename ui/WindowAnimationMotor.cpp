#include "ui/WindowAnimationMotor.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WindowTween.h"
#include "ui/WindowParam.h"

using platform::Handle;

void WindowAnimationMotor::ResetEvents() {
    eventData.clear();
    if (platform::WindowTween* tween = mainTween.Get()) {
        tween->onIntroEnd.Clear();
        tween->onExitEnd.Clear();
    }
}

void WindowAnimationMotor::ResetCanvas() {
    if (platform::Image* overlay = canvasImage.Get()) {
        overlay->color = platform::Color::Clear();
        overlay->gameObject->SetActive(false);
    }
}

void WindowAnimationMotor::RunQueue() {
    // The motor is cleared before the actions run, so an action may start the next animation of
    // this motor without that being dropped by the clearing.
    std::vector<std::function<void()>> queue;
    queue.swap(eventData);
    ResetEvents();
    if (platform::WindowTween* tween = mainTween.Get()) tween->SetEnabled(false);
    for (size_t i = 0; i < queue.size(); ++i)
        if (queue[i]) queue[i]();
}

bool WindowAnimationMotor::Play(bool open) {
    platform::WindowTween* tween = mainTween.Get();
    if (!tween) {
        platform::Log::Error("window animation '", gameObject->Name(),
                             "' has no tween; it switches at once");
        return false;
    }
    tween->SetEnabled(true);
    // Toward the wanted state even when the tween is already there, so its end (and what waits
    // for it) always comes.
    tween->PlayTowards(open);
    return true;
}

void WindowAnimationMotor::ListenIntroEnd() {
    if (platform::WindowTween* tween = mainTween.Get()) {
        Handle<WindowAnimationMotor> self(this);
        tween->onIntroEnd.Add([self] {
            if (WindowAnimationMotor* motor = self.Get()) motor->RunQueue();
        });
    }
}

void WindowAnimationMotor::ListenExitEnd(std::function<void()> closeEnd,
                                         std::function<void()> onClose) {
    platform::WindowTween* tween = mainTween.Get();
    if (!tween) {
        closeEnd();
        if (onClose) onClose();
        return;
    }
    tween->onExitEnd.Add(std::move(closeEnd));
    if (onClose) tween->onExitEnd.Add(std::move(onClose));
}

void WindowAnimationMotor::Open(const WindowParam& param, int /*windowIndex*/,
                                std::function<void()> onOpen) {
    ResetEvents();
    Handle<platform::GameObject> window = param.windowObject;
    Handle<platform::GameObject> canvasObject = param.canvas;
    eventData.push_back([window] {
        if (platform::GameObject* w = window.Get()) w->SetActive(true);
    });
    eventData.push_back([canvasObject] {
        if (platform::GameObject* c = canvasObject.Get()) c->SetActive(true);
    });
    if (onOpen) eventData.push_back(std::move(onOpen));
    ListenIntroEnd();
    if (!Play(true)) RunQueue();
}

void WindowAnimationMotor::Close(const WindowParam& param, std::function<void()> onClose) {
    ResetEvents();
    if (platform::WindowTween* tween = mainTween.Get()) tween->SetEnabled(true);
    param.ActiveCanvas(false);
    if (platform::GameObject* window = param.Object()) window->SetActive(false);
    Handle<WindowAnimationMotor> self(this);
    Handle<platform::GameObject> canvasObject = param.canvas;
    ListenExitEnd(
        [self, canvasObject] {
            if (platform::GameObject* c = canvasObject.Get()) c->SetActive(false);
            if (WindowAnimationMotor* motor = self.Get()) motor->EndClose();
        },
        std::move(onClose));
    Play(false);
}

void WindowAnimationMotor::JustOpen(std::function<void()> onOpen) {
    ResetEvents();
    if (onOpen) eventData.push_back(std::move(onOpen));
    ListenIntroEnd();
    if (!Play(true)) RunQueue();
}

void WindowAnimationMotor::JustClose(std::function<void()> onClose) {
    ResetEvents();
    if (platform::WindowTween* tween = mainTween.Get()) tween->SetEnabled(true);
    Handle<WindowAnimationMotor> self(this);
    ListenExitEnd(
        [self] {
            if (WindowAnimationMotor* motor = self.Get()) motor->EndClose();
        },
        std::move(onClose));
    Play(false);
}

void WindowAnimationMotor::EndClose() {
    if (platform::WindowTween* tween = mainTween.Get()) tween->SetEnabled(false);
    ResetCanvas();
}

void WindowAnimationMotor::OverrideEndValue(float value) {
    if (platform::WindowTween* tween = mainTween.Get()) tween->SetFade(0, value);
}

void WindowAnimationMotor::OverrideState(bool opened) {
    if (platform::WindowTween* tween = mainTween.Get()) tween->SetState(opened);
}

void WindowAnimationMotor::OverrideOrder(int value) {
    if (platform::Canvas* c = canvas.Get()) c->sortingOrder = value == -1 ? defaultOrder : value;
}
