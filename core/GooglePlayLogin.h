#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"

// Platform sign-in (the phone's game services) and the review prompt's counters.
class GooglePlayLogin : public platform::Behaviour {
public:
    int launchReviewCount = 0;
    int totalReviews = 0;
    // A platform sign-in is under way.
    bool IsLoginStarted = false;

    // Signs the local player in with the platform; on success the account key
    // (`UserProfile.socialKey`) is the platform's player id. Either callback may be empty; both
    // run on a later frame, and not at all once this part is gone.
    void Login(std::function<void()> onLoginSucess, std::function<void()> onLoginFail);
    // Counts the calls; the review prompt is asked at the 2nd call of a run, then at every call
    // whose count is a multiple of 3.
    void RequestReview();

private:
    void ReviewRoutine();
    // The review handle between the flow's request and its launch.
    bool _playReviewInfo = false;
};
