#pragma once

// Room input: keys, the pointer's event records and the on-screen keyboard stand-in.

#include <set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace platform {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// A finger on the screen, at a screen point (pixels, y upwards).
struct Touch {
    int fingerId = 0;
    Vector2 position{};
    TouchPhase phase = TouchPhase::Began;
};

// Keyboard keys as game code reads them each frame. The window backend (and tests) report key
// changes with PressKey and ReleaseKey; a change shows from the start of the next frame, for that
// one frame as "went down" or "went up". Changes within one frame all count: a key pressed and
// released inside it reads as went down and went up (and not held). While a text field has focus
// the keys type into it and act on nothing else: every key reads as up, and a key that went down
// meanwhile stays hidden from the game until it is released. So that no hold outlives what the
// game can see, a key that is held when a text field takes focus, or when the window loses focus
// (ReleaseAllKeys), goes up for the game in the next frame.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Every held key is released: the window backend calls it when the window loses focus, as the
    // releases that happen meanwhile never reach it.
    static void ReleaseAllKeys();

    // The fingers of this frame, in the order reported. A touch reported (by the window backend
    // or a test) shows in the next frame, for that one frame.
    static int TouchCount();
    static Touch GetTouch(int index);
    static void ReportTouch(Touch touch);

    static bool TextFieldHasFocus();
    // Text fields report here as they gain and lose focus; `field` tells them apart.
    static void SetTextFieldFocus(const void* field, bool focused);
};

class InputSystem : public System {
public:
    void Poll() override;

    // Physically down.
    std::set<KeyCode> held;
    // This frame, as the game sees them.
    std::set<KeyCode> down;
    std::set<KeyCode> up;
    // Physically down but hidden from the game: pressed while a text field had focus, or released
    // for the game when a text field took focus.
    std::set<KeyCode> hidden;
    // Changes reported since the last frame began, in order: (key, pressed).
    std::vector<std::pair<KeyCode, bool>> pending;
    // Released for the game since the last frame began, while still physically down.
    std::vector<KeyCode> pendingHide;
    std::set<const void*> focusedTextFields;
    std::vector<Touch> touches;
    std::vector<Touch> pendingTouches;
};

}  // namespace platform
