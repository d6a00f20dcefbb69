#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Controls.h"

namespace platform {

class Text;

// A one-line (or multi-line) text entry. What the player types is checked against the content
// type and the character limit, which counts UTF-16 code units as phone keyboards do; a character
// that does not fit is refused whole. The label shows the text as typed, never as markup.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    ~InputField() override;

    // 0: no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    Handle<Text> textComponent;
    // Shown while the text is empty.
    Handle<Graphic> placeholder;

    // Every change of the text, typed or set.
    Event<const std::string&> onValueChanged;
    // Editing ended: the field lost focus or the player confirmed.
    Event<const std::string&> onEndEdit;
    // The player confirmed (return on a one-line field).
    Event<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    // Filters and limits `value` as typing would, then raises onValueChanged when it changed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing (raising onEndEdit) when the field had focus.
    void DeactivateInputField();
    // Keys typed by the player: characters, '\b' removes the last one, '\n' confirms a one-line
    // field. Focuses the field first.
    void ProcessTyped(std::string_view typed);
    void Submit();

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    // The accepted form of `text` after appending `cp`, or false.
    bool Accepts(const std::string& text, char32_t cp) const;
    std::string Filter(std::string_view value) const;
    void Apply(std::string value, bool notify);
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

}  // namespace platform
