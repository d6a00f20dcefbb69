#include "platform/input/Input.h"

namespace platform {
namespace {
InputSystem& Keys() {
    return *Engine::Require().GetOrAddSystem<InputSystem>();
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return Keys().held.count(key) != 0;
}
bool Input::GetKeyDown(KeyCode key) {
    return Keys().down.count(key) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return Keys().up.count(key) != 0;
}
void Input::PressKey(KeyCode key) {
    Keys().pending.emplace_back(key, true);
}
void Input::ReleaseKey(KeyCode key) {
    Keys().pending.emplace_back(key, false);
}

void InputSystem::Poll() {
    down.clear();
    up.clear();
    for (auto [key, pressed] : pending) {
        if (pressed && held.insert(key).second) down.insert(key);
        if (!pressed && held.erase(key)) up.insert(key);
    }
    pending.clear();
}

}  // namespace platform
