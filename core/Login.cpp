#include "core/Login.h"

#include "core/LoginService.h"
#include "core/MenuComponents.h"
#include "core/Register.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "platform/engine/Log.h"
#include "ui/FlexibleWindow.h"

namespace {

void CloseDialog() {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}

}  // namespace

void Login::Open(Action onLogin) {
    OnLogin = std::move(onLogin);
    platform::Handle<Login> self(this);
    CreateLoginScreen([self] {
        if (Login* login = self.Get()) login->LoginWithGoogle();
    });
}

void Login::CreateLoginScreen(Action onStartEvent) {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->OnNetworkRequest(std::move(onStartEvent));
}

void Login::LoginWithGoogle() {
    StaticComponents* hub = StaticComponents::instance.Get();
    APIComponents* api = APIComponents::Instance();
    if (!hub || !hub->userProfile || !api || !api->LoginService) return OnLoginFail(0);
    platform::Handle<Login> self(this);
    api->LoginService->RequestLogin(
        hub->userProfile->socialKey,
        [self](const std::string& reply) { self->OnLoginSucess(reply); },
        [self](int code) { self->OnLoginFail(code); }, this);
}

void Login::OnLoginSucess(const std::string& data) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->userProfile) return;
    if (auto signedIn = hub->userProfile->Register(data); !signedIn) {
        // A reply without a usable account is a failure like any other, never a half sign-in.
        platform::Log::Warning("sign-in: ", signedIn.ErrorMessage());
        return OnLoginFail(0);
    }
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<Login> self(this);
    dialog->Close([self] {
        if (Login* login = self.Get(); login && login->OnLogin) login->OnLogin();
    });
}

void Login::OnLoginFail(int code) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // Only a key the backend does not know asks for a new account; a network or server failure
    // must not send an existing player to registration under the same key.
    if (code != 401) return dialog->OverrideNotice(kFailed, CloseDialog);
    dialog->OverrideNotice(kNotFound, [] {
        if (FlexibleWindow* box = FlexibleWindow::Instance())
            box->Close([] {
                MenuComponents* registry = MenuComponents::Instance();
                if (registry && registry->Register()) registry->Register()->Open();
            });
    });
}
