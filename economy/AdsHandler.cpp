/*
 * Starts the advertising service with the app key once the hub's master configuration asks for
 * adverts; a missing hub or configuration counts as no.
 */
#include "economy/AdsHandler.h"

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/services/Advertising.h"

void AdsHandler::Initialize() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->Orvane() || !hub->Orvane()->InitializeAdvertsing()) return;
    // The mask 135 is 128 + 4 + 3: rewarded video, banner and interstitial.
    platform::Advertising::Init(appkey, kInitialization);
    platform::Advertising::RegisterRewardedVideoListener();
    platform::Advertising::RegisterInterstitialListener();
}
