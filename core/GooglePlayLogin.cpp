/*
 * Runs the platform's asynchronous sign-in and review flows and keeps their state in the
 * component's flags and counters. Login passes the player id on to the account, while
 * RequestReview decides when ReviewRoutine asks for a review.
 */
#include "core/GooglePlayLogin.h"

#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "platform/services/PlatformSignIn.h"

void GooglePlayLogin::Login(std::function<void()> onLoginSucess,
                            std::function<void()> onLoginFail) {
    IsLoginStarted = true;
    platform::PlatformSignIn& platform = platform::PlatformSignIn::Instance();
#ifndef NDEBUG
    // The service's debug log stays off in release builds: it would log the player's identity.
    platform.SetDebugLog(true);
#endif
    platform.Authenticate(
        [this, &platform, onLoginSucess = std::move(onLoginSucess),
         onLoginFail = std::move(onLoginFail)](bool signedIn) {
            // Cleared before the callbacks, so that one which calls Login again doesn't have its
            // new flag wiped.
            IsLoginStarted = false;
            if (!signedIn) {
                if (onLoginFail) onLoginFail();
                return;
            }
            // Stored first, so `onLoginSucess` can already read the key.
            if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->userProfile)
                hub->userProfile->socialKey = platform.LocalPlayerId();
            if (onLoginSucess) onLoginSucess();
        },
        this);
}

void GooglePlayLogin::RequestReview() {
    ++launchReviewCount;
    // From zeroed counters, call 2 asks (2 % 2 is 0) and `totalReviews` becomes 1; the divisor is
    // then 3, so calls 3, 6 and 9 ask.
    if (launchReviewCount % (totalReviews + 2) != 0) return;
    ReviewRoutine();
    if (totalReviews == 0) totalReviews = 1;
}

void GooglePlayLogin::ReviewRoutine() {
    platform::PlatformSignIn& platform = platform::PlatformSignIn::Instance();
    platform::Handle<GooglePlayLogin> self(this);
    platform.RequestReviewFlow(
        [self](bool ok) {
            // Both steps finish later, so each finds the component again through the handle.
            GooglePlayLogin* login = self.Get();
            if (!ok || !login) return;
            login->_playReviewInfo = true;
            platform::PlatformSignIn::Instance().LaunchReviewFlow(
                [self] {
                    if (GooglePlayLogin* l = self.Get()) l->_playReviewInfo = false;
                },
                login);
        },
        this);
}
