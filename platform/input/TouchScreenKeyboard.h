#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace platform {

// The phone's on-screen keyboard, as a stand-in that tests and the window backend drive: game
// code opens it with a text and a layout and then polls whether it is visible, whether the player
// finished, and the text typed.
class TouchScreenKeyboard {
public:
    enum class Layout {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7
    };
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    // Opens the keyboard (one per engine, reused) with `text` in it.
    static TouchScreenKeyboard* Open(std::string text, Layout layout = Layout::Default);
    // The keyboard of the running engine, open or not.
    static TouchScreenKeyboard& Current();

    bool Active() const { return active_; }
    Status GetStatus() const { return status_; }
    bool Done() const { return status_ == Status::Done; }
    const std::string& Text() const { return text_; }
    Layout GetLayout() const { return layout_; }
    // Times Open was called, for tests that check a keyboard was asked for.
    int OpenCount() const { return openCount_; }

    // The player's side: typing appends; finishing and cancelling hide it.
    void Type(std::string_view typed) { text_ += typed; }
    void SetText(std::string text) { text_ = std::move(text); }
    void Finish();
    void Cancel();

private:
    std::string text_;
    Layout layout_ = Layout::Default;
    Status status_ = Status::Done;
    bool active_ = false;
    int openCount_ = 0;
};

class KeyboardSystem : public System {
public:
    TouchScreenKeyboard keyboard;
};

}  // namespace platform
