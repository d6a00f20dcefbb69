/*
 * Drives one overlay tween for a group of windows and fires the callbacks tied to its ends. Open
 * and JustOpen queue actions in `eventData`, which RunQueue runs when the intro ends, or at once
 * if the overlay is fully up or there is no tween. Close and JustClose put their callbacks on the
 * tween's exit event instead, with EndClose ahead of the caller's. `openWindows_` decides whether
 * Close may lower the overlay; JustOpen and JustClose neither read nor change it.
 */
#include "ui/WindowAnimationMotor.h"

#include <algorithm>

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
    // The swap saves the actions from ResetEvents, which empties `eventData`. The tween is also
    // switched off before they run, because an action that plays it again switches it on, and a
    // later switch-off would stop that play.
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
        // The tween may outlive this motor, so the listener checks the handle before it runs the
        // queue.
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
    // Added in this order so that the overlay is already hidden when `onClose` runs. If `onClose`
    // opened something first, EndClose would then hide the overlay that was just asked for.
    tween->onExitEnd.Add(std::move(closeEnd));
    if (onClose) tween->onExitEnd.Add(std::move(onClose));
}

void WindowAnimationMotor::PruneWindows() {
    // A window switched off directly, without Close, also drops out here and no longer keeps the
    // overlay up.
    std::erase_if(openWindows_,
                  [](const Handle<platform::GameObject>& w) { return !w || !w->ActiveSelf(); });
}

int WindowAnimationMotor::OpenWindowCount() const {
    int count = 0;
    for (const auto& w : openWindows_)
        if (w && w->ActiveSelf()) ++count;
    return count;
}

namespace {

// The object under `canvas` that holds `window` (or the window itself), drawn last so that the
// window opened last is on top of the canvas's other windows.
void RaiseOnCanvas(platform::GameObject* window, platform::GameObject* canvas) {
    if (!window || !canvas) return;
    // Climbs to the direct child of the canvas, since sibling order counts only among children of
    // one parent. For a window inside a panel on the canvas, the panel is moved; a window outside
    // the canvas changes nothing.
    for (platform::Transform* t = &window->transform; t; t = t->Parent()) {
        if (t->Parent() == &canvas->transform) {
            t->SetAsLastSibling();
            return;
        }
    }
}

}  // namespace

void WindowAnimationMotor::Open(const WindowParam& param, int /*windowIndex*/,
                                std::function<void()> onOpen) {
    ResetEvents();
    PruneWindows();
    Handle<platform::GameObject> window = param.windowObject;
    Handle<platform::GameObject> canvasObject = param.canvas;
    RaiseOnCanvas(window.Get(), canvasObject.Get());
    eventData.push_back([window] {
        if (platform::GameObject* w = window.Get()) w->SetActive(true);
    });
    eventData.push_back([canvasObject] {
        if (platform::GameObject* c = canvasObject.Get()) c->SetActive(true);
    });
    if (onOpen) eventData.push_back(std::move(onOpen));
    // Added after PruneWindows, which would drop a window that is still inactive until the queue
    // runs. The search keeps a reopened window from being listed twice.
    if (window && std::find(openWindows_.begin(), openWindows_.end(), window) == openWindows_.end())
        openWindows_.push_back(window);
    platform::WindowTween* tween = mainTween.Get();
    if (tween && tween->IsOpen()) {
        // The overlay is up, or on its way up: nothing to play.
        if (!tween->IsPlaying()) return RunQueue();
        ListenIntroEnd();
        return;
    }
    // The listener is in place before the play starts. With no tween, Play returns false and the
    // queue runs here, so the window still opens.
    ListenIntroEnd();
    if (!Play(true)) RunQueue();
}

void WindowAnimationMotor::Close(const WindowParam& param, std::function<void()> onClose) {
    ResetEvents();
    platform::GameObject* closing = param.Object();
    // The closing window leaves the list first, so that the canvas check below counts only the
    // others. PruneWindows must also come before that loop, which uses each handle without a null
    // check.
    std::erase_if(openWindows_,
                  [closing](const Handle<platform::GameObject>& w) { return w.Get() == closing; });
    PruneWindows();
    bool canvasInUse = false;
    for (const auto& w : openWindows_)
        if (param.Canvas() && w->transform.IsChildOf(&param.Canvas()->transform))
            canvasInUse = true;
    if (!canvasInUse) param.ActiveCanvas(false);
    if (closing) closing->SetActive(false);
    platform::WindowTween* tween = mainTween.Get();
    // With windows A and B open, closing A ends here and the overlay stays for B. A's canvas stays
    // on too if B is under it, and is already off if B is on another canvas.
    if (!openWindows_.empty() && tween && tween->IsOpen()) {
        // Another window keeps the overlay up.
        if (onClose) onClose();
        return;
    }
    if (tween) tween->SetEnabled(true);
    Handle<WindowAnimationMotor> self(this);
    // Left empty when another window uses the canvas, so that `closeEnd` does not switch it off.
    Handle<platform::GameObject> canvasObject = canvasInUse ? nullptr : param.canvas;
    auto closeEnd = [self, canvasObject] {
        if (platform::GameObject* c = canvasObject.Get()) c->SetActive(false);
        if (WindowAnimationMotor* motor = self.Get()) motor->EndClose();
    };
    if (tween && !tween->IsOpen() && !tween->IsPlaying()) {
        // Closed already: nothing to play.
        closeEnd();
        if (onClose) onClose();
        return;
    }
    ListenExitEnd(std::move(closeEnd), std::move(onClose));
    if (tween && !tween->IsOpen()) return;  // on its way down already
    // Without a tween, ListenExitEnd has already finished the close, so this call only logs the
    // error.
    Play(false);
}

void WindowAnimationMotor::JustOpen(std::function<void()> onOpen) {
    ResetEvents();
    if (onOpen) eventData.push_back(std::move(onOpen));
    platform::WindowTween* tween = mainTween.Get();
    if (tween && tween->IsOpen()) {
        if (!tween->IsPlaying()) return RunQueue();
        ListenIntroEnd();
        return;
    }
    ListenIntroEnd();
    if (!Play(true)) RunQueue();
}

// Lowers the overlay even while windows in `openWindows_` are still open, and leaves those windows
// and their canvases as they are.
void WindowAnimationMotor::JustClose(std::function<void()> onClose) {
    ResetEvents();
    platform::WindowTween* tween = mainTween.Get();
    if (tween) tween->SetEnabled(true);
    Handle<WindowAnimationMotor> self(this);
    auto closeEnd = [self] {
        if (WindowAnimationMotor* motor = self.Get()) motor->EndClose();
    };
    if (tween && !tween->IsOpen() && !tween->IsPlaying()) {
        closeEnd();
        if (onClose) onClose();
        return;
    }
    ListenExitEnd(std::move(closeEnd), std::move(onClose));
    if (tween && !tween->IsOpen()) return;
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
    // With the default of 3, a value of 7 gives order 7 and -1 gives 3, so -1 cannot be requested
    // as an order itself.
    if (platform::Canvas* c = canvas.Get()) c->sortingOrder = value == -1 ? defaultOrder : value;
}
