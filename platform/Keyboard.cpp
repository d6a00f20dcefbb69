/*
 * Buffers key presses so each lasts one frame: Press fills pending_, and Poll swaps it into down_
 * and empties the old frame's list.
 */
#include "platform/Keyboard.h"

#include <algorithm>

namespace platform {

Keyboard& Keyboard::Instance() { return *Engine::Require().GetOrAddSystem<Keyboard>(); }

bool Keyboard::GetKeyDown(KeyCode key) {
    const auto& down = Instance().down_;
    return std::find(down.begin(), down.end(), key) != down.end();
}

void Keyboard::Press(KeyCode key) { Instance().pending_.push_back(key); }

void Keyboard::Poll() {
    down_.swap(pending_);
    pending_.clear();
}

}  // namespace platform
