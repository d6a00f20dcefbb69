/*
 * Appends each request to the engine's AdvertisingService in call order and contacts nothing
 * outside.
 */
#include "platform/services/Advertising.h"

#include "platform/engine/Log.h"

namespace platform {

void Advertising::Init(const std::string& appKey, int kinds) {
    auto& service = Service();
    // Each call decides this anew, so a later one with an empty key sets it back to false.
    service.initialized = !appKey.empty();
    service.calls.push_back({"init", kinds});
    Log::Info("adverts: service started (stand-in, kinds ", kinds, ")");
}

void Advertising::RegisterRewardedVideoListener() {
    Service().calls.push_back({"listen rewarded video", 0});
}
void Advertising::RegisterInterstitialListener() {
    Service().calls.push_back({"listen interstitial", 0});
}

}  // namespace platform
