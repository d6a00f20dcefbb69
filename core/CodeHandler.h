#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

struct FlexibleInputSettings;

// Gift codes: the code is asked for in the dialog's input box, its length checked, then sent to
// the web backend, which credits the reward; after each result the box opens again, so codes can
// be entered in a row until its close button is pressed.
class CodeHandler : public platform::Behaviour {
public:
    int minCharacters = 3;
    int maxCharacters = 12;

    void RequestCode();
    void OnInputCode(const std::string& text, const FlexibleInputSettings& settings);
    void OnRequestCodeSucess(const std::string& reply);
    void OnRequestCodeFail(int code);
    void CloseInput();

    // The failure's message by its code.
    static std::string FailMessage(int code);

private:
    // Closes the box, then shows a notice whose close button asks for a code again.
    void Result(const std::string& tittle, const std::string& message);
};
