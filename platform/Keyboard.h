#pragma once

#include <cstdint>
#include <vector>

#include "platform/Engine.h"

namespace platform {

enum class KeyCode : int {
    None = 0,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
};

// Keyboard keys with the pressed-this-frame test. A press reported by the window (or a test)
// counts in the next frame only; the engine polls this system at the start of every tick.
class Keyboard : public System {
public:
    // True during the frame after the key went down.
    static bool GetKeyDown(KeyCode key);
    // Reports a key going down; it is seen from the next tick on, for one frame.
    static void Press(KeyCode key);

    void Poll() override;

private:
    static Keyboard& Instance();

    std::vector<KeyCode> pending_;
    std::vector<KeyCode> down_;
};

}  // namespace platform
