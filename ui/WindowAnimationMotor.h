#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Canvas;
class GameObject;
class Image;
class WindowTween;
}  // namespace platform
struct WindowParam;

// Plays the overlay tween of one window animation and runs what waits for its ends. Every
// operation first drops whatever an earlier one left pending. The overlay stays up while any
// window opened through the motor is open, so popups can stand one over another: an operation
// whose play would not move the overlay toward the state it needs completes at once (an open over
// an open popup, the close of one of two, a close of what is closed), and nothing waits for an
// end that never comes.
class WindowAnimationMotor : public platform::Behaviour {
public:
    platform::Handle<platform::WindowTween> mainTween;
    platform::Handle<platform::Image> canvasImage;
    // Actions run, in order, when the intro ends.
    std::vector<std::function<void()>> eventData;
    int defaultOrder = 3;
    platform::Handle<platform::Canvas> canvas;

    // Switches the window on, then its canvas, then calls `onOpen`, all once the intro has ended
    // (at once when the overlay is up already). The window is put over its canvas's others.
    void Open(const WindowParam& param, int windowIndex, std::function<void()> onOpen);
    // Switches the window off, and its canvas unless another open window is on it, at once;
    // `onClose` runs when the exit has ended, or at once while another window keeps the overlay
    // up.
    void Close(const WindowParam& param, std::function<void()> onClose);
    // Windows opened through the motor and not closed since.
    int OpenWindowCount() const;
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
    // Forgets closed and destroyed windows.
    void PruneWindows();

    std::vector<platform::Handle<platform::GameObject>> openWindows_;
};
