#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class InputField;
}

// Guards a text field against being emptied by accident: a change that empties a text longer
// than one character puts the text back. Taking characters away one by one still empties it.
class InputFieldFix : public platform::Behaviour {
public:
    std::string backUpString;
    // Its own object's field when not set.
    platform::Handle<platform::InputField> input;

    // Empties the field and what is kept of it.
    void ResetInput();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnValueChanged(const std::string& text);
};
