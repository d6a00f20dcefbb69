#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"

// The game's wrapper of the advertising service.
class AdsHandler : public platform::Behaviour {
public:
    // Ad kinds as the service numbers them.
    static constexpr int kInterstitial = 3;
    static constexpr int kBanner = 4;
    static constexpr int kBannerBottom = 8;
    static constexpr int kBannerTop = 16;
    static constexpr int kRewardedVideo = 128;
    static constexpr int kInitialization = 135;

    std::string appkey;
    std::function<void()> onFinishRewardedEvent;
    std::function<void()> onFinishInterstitialEvent;

    // Starts the service only when the master configuration asks for adverts.
    void Initialize();

    template <class V>
    void Fields(V& v) {
        v("appkey", appkey);
    }
};
