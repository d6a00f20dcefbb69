#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

// Stand-in for the phone's advertising service: it records what it is asked, so that runs and
// tests can see whether (and how) it was started. It never shows anything.
class AdvertisingService : public System {
public:
    struct Call {
        std::string what;
        int kinds = 0;
    };
    std::vector<Call> calls;
    bool initialized = false;
};

class Advertising {
public:
    // `appKey` identifies the application to the service; it is configuration, not a secret to
    // log, but it is not logged either.
    static void Init(const std::string& appKey, int kinds);
    static void RegisterRewardedVideoListener();
    static void RegisterInterstitialListener();
    static AdvertisingService& Service() {
        return *Engine::Require().GetOrAddSystem<AdvertisingService>();
    }
};

}  // namespace platform
