#include "core/GooglePlayLogin.h"

#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "platform/services/PlatformSignIn.h"

void GooglePlayLogin::Login(std::function<void()> onLoginSucess,
                            std::function<void()> onLoginFail) {
    IsLoginStarted = true;
    platform::PlatformSignIn& platform = platform::PlatformSignIn::Instance();
    platform.Authenticate(
        [this, &platform, onLoginSucess = std::move(onLoginSucess),
         onLoginFail = std::move(onLoginFail)](bool signedIn) {
            IsLoginStarted = false;
            if (!signedIn) {
                if (onLoginFail) onLoginFail();
                return;
            }
            if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->userProfile)
                hub->userProfile->socialKey = platform.LocalPlayerId();
            if (onLoginSucess) onLoginSucess();
        },
        this);
}
