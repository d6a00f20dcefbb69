#pragma once

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"

struct FlexibleButtonData;
struct FlexibleInputSettings;

// Creates the account for a key the web backend does not know: a nickname of 7 to 12 characters
// in the dialog's input box, then the registration request; its success signs in as a login does.
class Register : public platform::Behaviour {
public:
    static constexpr int kMinCharacter = 6;
    static constexpr int kMaxCharacter = 12;

    // The last valid nickname typed.
    std::string nickname;
    // The footer button "Register" of the current form.
    std::shared_ptr<FlexibleButtonData> register_button;

    void Open();
    void CreateRegisterScreen();
    void OnInputNickname(const std::string& text, const FlexibleInputSettings& settings);
    void RegisterWithGooglePlay();
    void OnRegisterSucess(const std::string& data);
    void OnRegisterFail(int code);

    // More than `minCharacter` and at most `maxCharacter` characters.
    static bool IsValidNickname(const std::string& text, int minCharacter, int maxCharacter);
};
