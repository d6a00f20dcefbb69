/*
 * Runs the dialog sequence for a gift code: ask, check the length, send, report, ask again. The
 * steps are chained through the window's close callbacks, so each box is requested only after the
 * previous one has closed. Callbacks hold a Handle to the CodeHandler and look the window up
 * again, because either may be gone by the time they run; the chain then simply stops.
 */
#include "core/CodeHandler.h"

#include "core/InventoryService.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/engine/Utf8.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleWindow.h"

std::string CodeHandler::FailMessage(int code) {
    switch (code) {
        case 401:
            return "Unauthorized";
        case 404:
            return TranslateHandler::GetMessage("errorCode2");
        case 422:
            return TranslateHandler::GetMessage("errorCode1");
        // Also covers the 0 that OnInputCode passes when there is no service to ask; the notice
        // then has an empty message.
        default:
            return "";
    }
}

void CodeHandler::RequestCode() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    const std::string tittle = TranslateHandler::GetMessage("code");
    platform::Handle<CodeHandler> self(this);
    // The limits go into the settings, and the settings come back with the entered text, so
    // OnInputCode needs no look at the fields of this object.
    FlexibleInputSettings settings(tittle, minCharacters, maxCharacters, "",
                                   [self](const std::string& text, const FlexibleInputSettings& s) {
                                       if (CodeHandler* codes = self.Get())
                                           codes->OnInputCode(text, s);
                                   });
    dialog->RequestInput(
        tittle, TranslateHandler::GetMessage("codeMessage"), settings,
        [self] {
            if (CodeHandler* codes = self.Get()) codes->CloseInput();
        },
        nullptr);
}

void CodeHandler::Result(const std::string& tittle, const std::string& message) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<CodeHandler> self(this);
    // Title and message are captured by value, since the callback may run after the caller's
    // strings are gone.
    dialog->Close([self, tittle, message] {
        FlexibleWindow* box = FlexibleWindow::Instance();
        if (!box) return;
        box->RequestNotice(
            tittle, message,
            [self] {
                if (FlexibleWindow* b = FlexibleWindow::Instance())
                    b->Close([self] {
                        if (CodeHandler* codes = self.Get()) codes->RequestCode();
                    });
            },
            nullptr);
    });
}

void CodeHandler::OnInputCode(const std::string& text, const FlexibleInputSettings& settings) {
    // The length is counted in UTF-16 units, not bytes: with a minimum of 3, a text of two
    // accented letters may take 4 bytes in UTF-8 but counts as 2 and is refused.
    const size_t length = platform::Utf16Length(text);
    if (length < static_cast<size_t>(settings.minCharacter) ||
        length > static_cast<size_t>(settings.maxCharacter))
        return Result(TranslateHandler::GetMessage("invalidCode"),
                      TranslateHandler::GetMessage("codeMessage"));
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<CodeHandler> self(this);
    dialog->Close([self, text] {
        FlexibleWindow* box = FlexibleWindow::Instance();
        if (!box) return;
        box->OnNetworkRequest([self, text] {
            StaticComponents* hub = StaticComponents::instance.Get();
            CodeHandler* codes = self.Get();
            if (!codes) return;
            // Reported as a failure instead of a silent return, so that the player still gets the
            // error notice and, on closing it, the input box again.
            if (!hub || !hub->InventoryService()) return codes->OnRequestCodeFail(0);
            hub->InventoryService()->RequestCode(
                text, [self](const std::string& reply) { self->OnRequestCodeSucess(reply); },
                [self](int code) { self->OnRequestCodeFail(code); }, codes);
        });
    });
}

void CodeHandler::OnRequestCodeSucess(const std::string& /*reply*/) {
    Result(TranslateHandler::GetMessage("sucess"), TranslateHandler::GetMessage("onCodeSucess"));
}

void CodeHandler::OnRequestCodeFail(int code) {
    Result("error", FailMessage(code));
}

void CodeHandler::CloseInput() {
    // With no follow-up passed to Close, this is where the round of asking ends.
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}
