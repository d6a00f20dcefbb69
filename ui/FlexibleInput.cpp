/*
 * Binds a text field request to the label and field on screen, and hands the typed text back to
 * the request's handler when editing ends.
 */
#include "ui/FlexibleInput.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using ContentType = platform::InputField::ContentType;

void FlexibleInput::Configure(const FlexibleInputSettings& data) {
    settings = data;
    onFinishInput = data.OnFinishInput();
    if (platform::Text* label = tittle_text.Get()) label->text = data.Tittle();
    if (platform::InputField* field = inputField.Get()) {
        field->characterLimit = data.MaxCharacter();
        field->SetText(data.DefaultValue());
        // Standard is not written here because Clear has already put the field back to it.
        if (data.contentType != ContentType::Standard) field->contentType = data.contentType;
    }
    Show();
}

void FlexibleInput::Clear() {
    // Without a handler, an end of editing that arrives after Clear reports nothing.
    onFinishInput = nullptr;
    if (platform::Text* label = tittle_text.Get()) label->text.clear();
    if (platform::InputField* field = inputField.Get()) {
        // Empties the field without raising its change event.
        field->SetTextWithoutNotify("");
        if (field->contentType != ContentType::Standard) field->contentType = ContentType::Standard;
    }
}

void FlexibleInput::OnFinish() {
    platform::InputField* field = inputField.Get();
    if (onFinishInput && field) {
        // The handler may reconfigure this element; it gets its own copies.
        auto handler = onFinishInput;
        FlexibleInputSettings record = settings;
        handler(field->GetText(), record);
    }
}
