#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Canvas;
class Image;
class WindowTween;
}  // namespace platform
struct WindowParam;

// Plays the overlay tween of one window animation and runs what waits for its ends. Every
// operation first drops whatever an earlier one left pending.
class WindowAnimationMotor : public platform::Behaviour {
public:
    platform::Handle<platform::WindowTween> mainTween;
    platform::Handle<platform::Image> canvasImage;
    // Actions run, in order, when the intro ends.
    std::vector<std::function<void()>> eventData;
    int defaultOrder = 3;
    platform::Handle<platform::Canvas> canvas;

    // Switches the window on, then its canvas, then calls `onOpen`, all once the intro has ended.
    void Open(const WindowParam& param, int windowIndex, std::function<void()> onOpen);
    // Switches the canvas and the window off at once; `onClose` runs when the exit has ended.
    void Close(const WindowParam& param, std::function<void()> onClose);
    // The overlay only.
    void JustOpen(std::function<void()> onOpen);
    void JustClose(std::function<void()> onClose);

    void OverrideEndValue(float value);
    void OverrideState(bool opened);
    // -1 gives `defaultOrder`.
    void OverrideOrder(int value);
    void ResetEvents();
    void ResetCanvas();

private:
    // False when there is no tween to play (an authoring error, logged).
    bool Play(bool open);
    void ListenIntroEnd();
    // Without a tween the close ends at once.
    void ListenExitEnd(std::function<void()> closeEnd, std::function<void()> onClose);
    void RunQueue();
    void EndClose();
};
