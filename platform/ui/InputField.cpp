/*
 * Edits a UTF-8 string one code point at a time and keeps its label and placeholder in step. Typed
 * keys enter through ProcessTyped and whole values through SetText; both test each character with
 * Accepts against the text built so far, then store the result through Apply. Focus is mirrored in
 * focused_ and in Input, and ending it raises onEndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Utf8.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Letters beyond ASCII (accented names) count as letters.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}

// Decodes from the front, as DecodeUtf8 moves i past each code point; an empty text gives 0.
char32_t LastCodePoint(const std::string& text) {
    char32_t last = 0;
    for (size_t i = 0; i < text.size();) last = DecodeUtf8(text, i);
    return last;
}

void RemoveLastCodePoint(std::string& text) {
    size_t end = text.size();
    while (end > 0) {
        --end;
        // Bytes of the form 10xxxxxx continue a code point. For "é" (C3 A9) the loop passes A9 and
        // stops at C3, so both go.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
    }
    text.resize(end);
}

}  // namespace

bool InputField::Accepts(const std::string& text, char32_t c) const {
    if (c < 0x20 && !(c == U'\n' && lineType != LineType::SingleLine) && c != U'\t') return false;
    if (c == U'\t' && lineType == LineType::SingleLine) return false;
    if (characterLimit > 0 &&
        Utf16Length(text) + Utf16Length(c) > static_cast<size_t>(characterLimit))
        return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && text.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == U'-' && text.empty()) ||
                   ((c == U'.' || c == U',') && text.find_first_of(".,") == std::string::npos);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            if (IsLetter(c)) return true;
            if (c == U' ') return !text.empty() && LastCodePoint(text) != U' ';
            return c == U'\'' && !text.empty() && LastCodePoint(text) != U'\'';
        case ContentType::EmailAddress: {
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            if (c == U'@') return text.find('@') == std::string::npos;
            if (c == U'.') return !text.empty() && LastCodePoint(text) != U'.';
            static constexpr std::u32string_view kAllowed = U"!#$%&'*+-/=?^_`{|}~";
            return kAllowed.find(c) != std::u32string_view::npos;
        }
        default:
            return true;
    }
}

std::string InputField::Filter(std::string_view value) const {
    std::string out;
    for (size_t i = 0; i < value.size();) {
        char32_t c = DecodeUtf8(value, i);
        // Tested against the output, not the input, so refused characters leave no trace: for an
        // integer, "a-5" becomes "-5", as the minus still comes first.
        if (Accepts(out, c)) AppendUtf8(out, c);
    }
    return out;
}

void InputField::Apply(std::string value, bool notify) {
    bool changed = value != text_;
    text_ = std::move(value);
    // Done even for an unchanged text, and before the event, so handlers find the label up to
    // date.
    UpdateLabel();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) {
    Apply(Filter(value), true);
}
void InputField::SetTextWithoutNotify(std::string_view value) {
    Apply(Filter(value), false);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        label->richText = false;
        if (contentType == ContentType::Password) {
            label->text.assign(Utf16Length(text_), '*');
        } else {
            label->text = text_;
        }
    }
    if (Graphic* hint = placeholder.Get()) hint->gameObject->SetActive(text_.empty());
}

InputField::~InputField() {
    if (focused_) Input::SetTextFieldFocus(this, false);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    // Keys now type here and act on nothing else.
    Input::SetTextFieldFocus(this, true);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit, so a handler that deactivates the field again returns at once
    // instead of raising the event twice.
    focused_ = false;
    Input::SetTextFieldFocus(this, false);
    onEndEdit.Invoke(text_);
}

void InputField::Submit() {
    if (!IsInteractable()) return;
    // Lets DeactivateInputField pass its focus check, so onEndEdit precedes onSubmit even when the
    // field had no focus.
    focused_ = true;
    DeactivateInputField();
    onSubmit.Invoke(text_);
}

void InputField::ProcessTyped(std::string_view typed) {
    ActivateInputField();
    if (!focused_) return;
    // Focus is checked again for each key, since Submit or a handler may end editing: on a
    // one-line field "ab\ncd" submits "ab" and drops "cd".
    for (size_t i = 0; i < typed.size() && focused_;) {
        char32_t c = DecodeUtf8(typed, i);
        if (c == U'\b') {
            if (text_.empty()) continue;
            std::string shorter = text_;
            RemoveLastCodePoint(shorter);
            Apply(std::move(shorter), true);
        } else if ((c == U'\n' || c == U'\r') && lineType != LineType::MultiLineNewline) {
            Submit();
        } else if (c == U'\r') {
            // Dropped so that "\r\n" adds one line break, not two.
            continue;
        } else if (Accepts(text_, c)) {
            std::string longer = text_;
            AppendUtf8(longer, c);
            Apply(std::move(longer), true);
        }
    }
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    // A field hidden while edited has finished editing.
    DeactivateInputField();
}

}  // namespace platform
