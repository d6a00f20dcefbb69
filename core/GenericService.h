#pragma once

#include <functional>
#include <string>

#include "core/APIError.h"
#include "core/PHPService.h"
#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "records/ItemEnums.h"

class GameOptions;

// The web endpoints that are not about owned things: the start-up data, news, advert coin
// events, coin credits and debits, the account data, several rewards at once and a row of the
// level-up table. Like the inventory service, each operation stores what its reply brings before
// it calls back; the callbacks belong to their request and run only while `owner` lives.
class GenericService : public platform::Behaviour {
public:
    using Action = std::function<void()>;
    using OnRequestSucess = std::function<void(const std::string& reply)>;
    using OnRequestFail = std::function<void(int code)>;
    using OnRequestError = std::function<void(const APIError& error)>;
    using Owner = PHPService::Owner;

    PHPService* _php = nullptr;
    std::string levelUPURL;
    std::string userDataURL;
    std::string advertsingCoinURL;
    std::string advertisingURL;
    std::string reduceCoinURL;
    std::string multipleRewardURL;
    // Configured; no request uses it.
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

    // The start-up data (10 news items, 6 videos, the advert coin events and the required
    // version) into the game settings.
    void RequestPatcher(int languageId, Action onRequestPatchSucess,
                        OnRequestFail onRequestPatchFail, Owner owner);
    // News in a language, kept under the player's current language.
    void RequestNotice(int perpage, int language_id, Action onRequestSucess,
                       OnRequestFail onRequestFail, Owner owner);
    void RequestAdvertisingCoin(Action onRequestSucess, OnRequestFail onRequestFail, Owner owner);
    // Credits the backend's amount of a coin (a rewarded advert); the reply's balances replace the
    // account's.
    void RequestIncreaseCoinSucess(CoinType type, Action onRequestSucess,
                                   OnRequestFail onRequestFail, Owner owner);
    // Debits the backend's amount of a coin (a fortune-wheel spin).
    void RequestReduceCoin(CoinType type, Action onRequestSucess, OnRequestFail onRequestFail,
                           Owner owner);
    // The account data and balances after a match.
    void RequestUserData(OnRequestSucess onRequestSucess, OnRequestFail onRequestFail, Owner owner);
    void RequestMultipleReward(const APIMultipleRewardData& data, OnRequestSucess onRequestSucess,
                               OnRequestError onRequestFail, Owner owner);
    // The level-up table's row of one level.
    void RequestLevelUpData(int level, OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                            Owner owner);
};

// The options' news of a newly chosen language, through the hub's generic service.
void ConnectNewsRequest(GameOptions& options);
