#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class PHPService;

// Start-up data, news and reward endpoints; its requests come with the generic service.
class GenericService : public platform::Behaviour {
public:
    PHPService* _php = nullptr;
    std::string levelUPURL;
    std::string userDataURL;
    std::string advertsingCoinURL;
    std::string advertisingURL;
    std::string reduceCoinURL;
    std::string multipleRewardURL;
    std::string youtuberURL;
    std::string noticeURL;
    std::string patcherURL;

    template <class V>
    void Fields(V& v) {
        v("levelUPURL", levelUPURL);
        v("userDataURL", userDataURL);
        v("advertsingCoinURL", advertsingCoinURL);
        v("advertisingURL", advertisingURL);
        v("reduceCoinURL", reduceCoinURL);
        v("multipleRewardURL", multipleRewardURL);
        v("youtuberURL", youtuberURL);
        v("noticeURL", noticeURL);
        v("patcherURL", patcherURL);
    }
};
