/*
 * Reports of keys and touches only queue up; Poll applies them in order to the sets that the
 * queries read. Text field focus differs: it silences GetKey and GetKeyDown at once, while the
 * releases it causes wait for the next Poll.
 */
#include "platform/input/Input.h"

namespace platform {
namespace {
InputSystem& Keys() {
    return *Engine::Require().GetOrAddSystem<InputSystem>();
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    InputSystem& keys = Keys();
    return keys.focusedTextFields.empty() && keys.held.count(key) != 0 &&
           keys.hidden.count(key) == 0;
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem& keys = Keys();
    return keys.focusedTextFields.empty() && keys.down.count(key) != 0;
}
// Not silenced by a text field: `up` holds only releases of keys whose press the game saw.
bool Input::GetKeyUp(KeyCode key) {
    return Keys().up.count(key) != 0;
}
int Input::TouchCount() {
    return static_cast<int>(Keys().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = Keys().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[index];
}
void Input::ReportTouch(Touch touch) {
    Keys().pendingTouches.push_back(touch);
}
bool Input::TextFieldHasFocus() {
    return !Keys().focusedTextFields.empty();
}
void Input::SetTextFieldFocus(const void* field, bool focused) {
    if (focused) {
        InputSystem& keys = Keys();
        // Only the first field to take focus queues releases; with one focused already, the keys
        // are hidden or queued.
        if (keys.focusedTextFields.empty())
            for (KeyCode key : keys.held)
                if (!keys.hidden.count(key)) keys.pendingHide.push_back(key);
        keys.focusedTextFields.insert(field);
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

void Input::ReleaseAllKeys() {
    InputSystem& keys = Keys();
    for (KeyCode key : keys.held) keys.pending.emplace_back(key, false);
}

void InputSystem::Poll() {
    // Swapping and then clearing lets the two vectors reuse each other's storage.
    touches.swap(pendingTouches);
    pendingTouches.clear();
    down.clear();
    up.clear();
    for (KeyCode key : pendingHide)
        if (held.count(key) && hidden.insert(key).second) up.insert(key);
    pendingHide.clear();
    // Focus as it stands now decides for every press of this batch, whenever it was reported.
    const bool typing = !focusedTextFields.empty();
    for (auto [key, pressed] : pending) {
        // A repeated press of a held key inserts nothing, so it does not read as going down again.
        if (pressed && held.insert(key).second) {
            if (typing)
                hidden.insert(key);
            else
                down.insert(key);
        }
        // A hidden key leaves `hidden` here without entering `up`: the game never saw its press,
        // or was already told of its release.
        if (!pressed && held.erase(key) && !hidden.erase(key)) up.insert(key);
    }
    pending.clear();
}

}  // namespace platform
