/*
 * Runs account registration in the shared dialog: the form checks each typed nickname, its button
 * closes the dialog and sends the request, and the answer goes on to the login component or back
 * into the dialog as a notice. The steps are chained by callbacks and share two fields, the last
 * valid nickname and the current form's button. The dialog is looked up anew at each step, and the
 * chain stops where there is none.
 */
#include "core/Register.h"

#include <memory>

#include "core/Login.h"
#include "core/LoginService.h"
#include "core/MenuComponents.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserProfile.h"
#include "platform/engine/Utf8.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleWindow.h"

namespace {

void CloseDialog() {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}

}  // namespace

// The lower bound is exclusive and the upper one inclusive: with 6 and 12, a text of 7 passes,
// while 6 and 13 fail. Length is counted in UTF-16 units, so an emoji outside the basic plane
// counts as two.
bool Register::IsValidNickname(const std::string& text, int minCharacter, int maxCharacter) {
    const size_t length = platform::Utf16Length(text);
    return length > static_cast<size_t>(minCharacter) &&
           length <= static_cast<size_t>(maxCharacter);
}

void Register::Open() {
    CreateRegisterScreen();
}

void Register::CreateRegisterScreen() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<Register> self(this);
    FlexibleInputSettings settings(
        "Nickname \n<color=yellow><size=8>(min 7)</size></color>", kMinCharacter, kMaxCharacter, "",
        [self](const std::string& text, const FlexibleInputSettings& input) {
            if (Register* form = self.Get()) form->OnInputNickname(text, input);
        });
    register_button = std::make_shared<FlexibleButtonData>(
        "Register",
        [self] {
            if (Register* form = self.Get()) form->RegisterWithGooglePlay();
        },
        false);
    dialog->Clear();
    dialog->RequestInput("Register", "Register new account \n ", settings, CloseDialog,
                         [button = register_button] {
                             if (FlexibleWindow* box = FlexibleWindow::Instance())
                                 box->ConfigureFlexibleButton({button});
                         });
}

void Register::OnInputNickname(const std::string& text, const FlexibleInputSettings& settings) {
    const bool valid = IsValidNickname(text, settings.minCharacter, settings.maxCharacter);
    if (register_button) {
        // The state is kept in the data as well as put on the shown button, so it is not lost
        // while Component is empty.
        register_button->buttonState = valid;
        if (FlexibleLayoutButton* button = register_button->Component.Get())
            button->EnableButton(valid);
    }
    // An invalid text leaves the earlier name in place: after 7 characters are typed and one is
    // deleted, nickname still holds the 7 and only the button's state has changed.
    if (valid) nickname = text;
}

void Register::RegisterWithGooglePlay() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<Register> self(this);
    dialog->Close([self] {
        FlexibleWindow* box = FlexibleWindow::Instance();
        if (!box) return;
        box->OnNetworkRequest([self] {
            StaticComponents* hub = StaticComponents::instance.Get();
            APIComponents* api = APIComponents::Instance();
            Register* form = self.Get();
            if (!form) return;
            if (!hub || !hub->userProfile || !api || !api->LoginService)
                return form->OnRegisterFail(0);
            api->LoginService->RequestRegister(
                hub->userProfile->socialKey, form->nickname,
                [self](const std::string& reply) { self->OnRegisterSucess(reply); },
                [self](int code) { self->OnRegisterFail(code); }, form);
        });
    });
}

void Register::OnRegisterSucess(const std::string& data) {
    MenuComponents* registry = MenuComponents::Instance();
    if (registry && registry->Login()) registry->Login()->OnLoginSucess(data);
}

void Register::OnRegisterFail(int code) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // Both codes are treated as a taken name. The form is rebuilt from Close's callback, so the
    // notice is gone before the new form asks for input.
    if (code == 422 || code == 405) {
        platform::Handle<Register> self(this);
        dialog->OverrideNotice(TranslateHandler::GetMessage("nameAlreadyInUse"), [self] {
            if (FlexibleWindow* box = FlexibleWindow::Instance())
                box->Close([self] {
                    if (Register* form = self.Get()) form->CreateRegisterScreen();
                });
        });
        return;
    }
    // The wait box has no close button of its own: every other failure gets one.
    dialog->OverrideNotice(Login::kFailed, CloseDialog);
}
