#include "platform/input/Input.h"

namespace platform {
namespace {
InputSystem& Keys() {
    return *Engine::Require().GetOrAddSystem<InputSystem>();
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    InputSystem& keys = Keys();
    return keys.focusedTextFields.empty() && keys.held.count(key) != 0;
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem& keys = Keys();
    return keys.focusedTextFields.empty() && keys.down.count(key) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem& keys = Keys();
    return keys.focusedTextFields.empty() && keys.up.count(key) != 0;
}
bool Input::TextFieldHasFocus() {
    return !Keys().focusedTextFields.empty();
}
void Input::SetTextFieldFocus(const void* field, bool focused) {
    if (focused) {
        Keys().focusedTextFields.insert(field);
        return;
    }
    // A field may lose focus while the engine winds down.
    Engine* engine = Engine::Current();
    if (InputSystem* keys = engine ? engine->GetSystem<InputSystem>() : nullptr)
        keys->focusedTextFields.erase(field);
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
