#pragma once

#include "platform/engine/Behaviour.h"

// Platform sign-in and the review prompt; its flows come with the sign-in.
class GooglePlayLogin : public platform::Behaviour {
public:
    int launchReviewCount = 0;
    int totalReviews = 0;
    bool IsLoginStarted = false;
};
