/*
 * Keeps the state of the engine's one keyboard. Open starts it afresh, and the first Finish or
 * Cancel after that settles the status; later ones change nothing.
 */
#include "platform/input/TouchScreenKeyboard.h"

namespace platform {

TouchScreenKeyboard& TouchScreenKeyboard::Current() {
    return Engine::Require().GetOrAddSystem<KeyboardSystem>()->keyboard;
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(std::string text, Layout layout) {
    TouchScreenKeyboard& keyboard = Current();
    keyboard.text_ = std::move(text);
    keyboard.layout_ = layout;
    keyboard.status_ = Status::Visible;
    keyboard.active_ = true;
    ++keyboard.openCount_;
    // Every caller gets the same object, so another Open replaces the text an earlier caller
    // reads.
    return &keyboard;
}

void TouchScreenKeyboard::Finish() {
    if (!active_) return;
    active_ = false;
    status_ = Status::Done;
}

void TouchScreenKeyboard::Cancel() {
    if (!active_) return;
    active_ = false;
    status_ = Status::Canceled;
}

}  // namespace platform
