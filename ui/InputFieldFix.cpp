/*
 * Watches a text field's changes and keeps the last accepted text, so that a sudden wipe can be
 * undone.
 */
#include "ui/InputFieldFix.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/InputField.h"

void InputFieldFix::Start() {
    if (!input) input = GetComponent<platform::InputField>();
    platform::InputField* field = input.Get();
    if (!field) return;
    platform::Handle<InputFieldFix> self(this);
    field->onValueChanged.Add([self](const std::string& text) {
        if (InputFieldFix* fix = self.Get()) fix->OnValueChanged(text);
    });
}

void InputFieldFix::OnValueChanged(const std::string& text) {
    // With "abc" kept, a change to "" writes "abc" back; with "a" kept, the field may become
    // empty.
    if (text.empty() && backUpString.size() > 1) {
        if (platform::InputField* field = input.Get()) field->SetText(backUpString);
        return;
    }
    backUpString = text;
}

void InputFieldFix::ResetInput() {
    // The kept text goes first; otherwise the guard would answer the emptying below by restoring
    // it.
    backUpString.clear();
    if (platform::InputField* field = input.Get()) field->SetText("");
}

void InputFieldFix::OnDestroy() {
    if (platform::InputField* field = input.Get()) field->onValueChanged.Clear();
}
