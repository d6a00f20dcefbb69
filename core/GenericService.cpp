/*
 * Sends the game's general web requests and stores what each reply brings. Each request method
 * first stops at NoClient, then hands the client its fields with two handlers: WebReply::Sucess,
 * built from a store step and the caller's callback, and WebReply::Fail. Store steps look the hub
 * up when the reply arrives, not when the request is sent, and return an error if the part they
 * write to is absent. ConnectNewsRequest links the options to the news request through the same
 * hub.
 */
#include "core/GenericService.h"

#include <memory>
#include <vector>

#include "core/APILevelUp.h"
#include "core/GameOptions.h"
#include "core/GameSettings.h"
#include "core/PHPServiceForm.h"
#include "core/Patch.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "core/WebReply.h"
#include "core/YoutubeVideo.h"
#include "platform/content/Json.h"
#include "platform/content/Localization.h"
#include "platform/engine/Log.h"

using platform::Error;
using platform::Result;
using Form = std::vector<PHPServiceForm>;

namespace {

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

// The Error turns into a failed Result on return: Missing("account") reads "the service hub has no
// account".
Result<void> Missing(const char* part) {
    return Error{std::string("the service hub has no ") + part};
}

// True means the request must stop. The failure callback has then already run, inside the caller's
// own call and not on a later reply.
template <class F>
bool NoClient(const PHPService* php, const F& onFail) {
    if (php) return false;
    platform::Log::Error("GenericService: no web client is configured");
    // Chosen at compile time, because the callback types take different arguments: an APIError for
    // RequestMultipleReward, a plain int for the other requests.
    if constexpr (std::is_same_v<F, GenericService::OnRequestError>) {
        if (onFail) onFail(APIError{"no web client", 0});
    } else if (onFail) {
        // No request went out, so there is no HTTP status to pass.
        onFail(0);
    }
    return true;
}

template <class T>
Result<T> Part(const std::string& reply, const char* path, const char* what) {
    return platform::ReadWebReply<T>(reply, path, what);
}

// The reply's balances ("data.coin") become the account's; `showStrip` puts them on the menu's
// currency strip.
WebReply::Store KeepCoins(bool showStrip) {
    // Parsing comes before the account is touched, so a malformed reply leaves the old balances in
    // place. Only `showStrip` is captured; the account is found when the reply arrives.
    return [showStrip](const std::string& reply) -> Result<void> {
        auto coins = Part<std::vector<APICoin>>(reply, "data.coin", "the coin balances");
        if (!coins) return Error{coins.ErrorMessage()};
        UserProfile* profile = Hub() ? Hub()->UserProfile() : nullptr;
        if (!profile) return Missing("account");
        profile->OverrideCoin(std::move(coins.Value()));
        if (showStrip) profile->UpdateCurrencySlots();
        return {};
    };
}

// Fits a callback without arguments to the handler's signature by dropping the reply text. An
// empty `action` is allowed and does nothing.
WebReply::OnDone Then(GenericService::Action action) {
    return [action = std::move(action)](const std::string&) {
        if (action) action();
    };
}

// The coin goes out as its enum number in decimal, so CoinType's values must agree with the
// backend's.
std::string Text(CoinType coin) {
    return std::to_string(static_cast<int>(coin));
}

}  // namespace

void GenericService::RequestPatcher(int languageId, Action onRequestPatchSucess,
                                    OnRequestFail onRequestPatchFail, Owner owner) {
    if (NoClient(_php, onRequestPatchFail)) return;
    // Each part is read into a local first and a failure returns at once, so good news beside a
    // bad `data.last_path` changes nothing in the settings.
    auto store = [](const std::string& reply) -> Result<void> {
        constexpr const char* what = "the start-up data";
        auto news = Part<std::vector<APINotice>>(reply, "data.news", what);
        if (!news) return Error{news.ErrorMessage()};
        auto videos = Part<std::vector<YoutubeVideo>>(reply, "data.youtuber_videos", what);
        if (!videos) return Error{videos.ErrorMessage()};
        auto coins = Part<std::vector<APIAdvertisingCoin>>(reply, "data.general_coins", what);
        if (!coins) return Error{coins.ErrorMessage()};
        auto patch = Part<Patch>(reply, "data.last_path", what);
        if (!patch) return Error{patch.ErrorMessage()};
        GameSettings* settings = Hub() ? Hub()->gameSettings : nullptr;
        if (!settings) return Missing("game settings");
        // All four at once: the settings see the start-up data whole.
        settings->Initialize(std::move(news.Value()), std::move(videos.Value()),
                             std::move(coins.Value()), std::move(patch.Value()));
        return {};
    };
    // The failure callback goes to both handlers, so it is copied; moving it into one could leave
    // the other with an empty callback.
    _php->GetRequest(patcherURL,
                     Form{{"news_limit", "10"},
                          {"language_id", std::to_string(languageId)},
                          {"youtube_limit", "6"}},
                     WebReply::Sucess("start-up data", store, Then(std::move(onRequestPatchSucess)),
                                      onRequestPatchFail, owner),
                     WebReply::Fail(onRequestPatchFail, owner), this);
}

void GenericService::RequestNotice(int perpage, int language_id, Action onRequestSucess,
                                   OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    auto store = [](const std::string& reply) -> Result<void> {
        auto news = Part<std::vector<APINotice>>(reply, "data", "the news");
        if (!news) return Error{news.ErrorMessage()};
        GameSettings* settings = Hub() ? Hub()->gameSettings : nullptr;
        if (!settings) return Missing("game settings");
        // The key is the language current when the reply is stored; `language_id` only goes into
        // the request.
        settings->RegisterNews(platform::Localization::CurrentLanguage(), std::move(news.Value()));
        return {};
    };
    // "perPage" here, "perpage" for the level-up row: each as the backend spells it.
    _php->GetRequest(
        noticeURL,
        Form{{"perPage", std::to_string(perpage)}, {"language_id", std::to_string(language_id)}},
        WebReply::Sucess("news", store, Then(std::move(onRequestSucess)), onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

void GenericService::RequestAdvertisingCoin(Action onRequestSucess, OnRequestFail onRequestFail,
                                            Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    // The settings parse the raw reply themselves, and their Result becomes this step's own.
    auto store = [](const std::string& reply) -> Result<void> {
        GameSettings* settings = Hub() ? Hub()->gameSettings : nullptr;
        if (!settings) return Missing("game settings");
        return settings->RegisterAdvertisingCoinData(reply);
    };
    _php->GetRequest(advertsingCoinURL, Form{},
                     WebReply::Sucess("advert coins", store, Then(std::move(onRequestSucess)),
                                      onRequestFail, owner),
                     WebReply::Fail(onRequestFail, owner), this);
}

// Only the coin type is sent and nothing is added locally: the balances change when the reply's
// `data.coin` replaces them.
void GenericService::RequestIncreaseCoinSucess(CoinType type, Action onRequestSucess,
                                               OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->PostRequest(advertisingURL, Form{{"type", Text(type)}},
                      WebReply::Sucess("coin credit", KeepCoins(true),
                                       Then(std::move(onRequestSucess)), onRequestFail, owner),
                      WebReply::Fail(onRequestFail, owner), this);
}

// Takes the same path as a credit, with another address. Nothing is subtracted here, so the old
// balance stands until the reply is stored.
void GenericService::RequestReduceCoin(CoinType type, Action onRequestSucess,
                                       OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->PostRequest(reduceCoinURL, Form{{"type", Text(type)}},
                      WebReply::Sucess("coin debit", KeepCoins(true),
                                       Then(std::move(onRequestSucess)), onRequestFail, owner),
                      WebReply::Fail(onRequestFail, owner), this);
}

void GenericService::RequestUserData(OnRequestSucess onRequestSucess, OnRequestFail onRequestFail,
                                     Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    // User data and balances are both parsed before either is written, so a bad `data.coin` can't
    // leave new user data beside old balances. Unlike KeepCoins, this step does not refresh the
    // currency strip.
    auto store = [](const std::string& reply) -> Result<void> {
        auto user = Part<APIUserData>(reply, "data.user", "the account data");
        if (!user) return Error{user.ErrorMessage()};
        auto coins = Part<std::vector<APICoin>>(reply, "data.coin", "the account data");
        if (!coins) return Error{coins.ErrorMessage()};
        UserProfile* profile = Hub() ? Hub()->UserProfile() : nullptr;
        if (!profile) return Missing("account");
        profile->OverrideUserData(user.Value());
        profile->OverrideCoin(std::move(coins.Value()));
        return {};
    };
    _php->GetRequest(
        userDataURL, Form{},
        WebReply::Sucess("account data", store, std::move(onRequestSucess), onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

// The rewards go as one JSON body instead of form fields. The failure callback takes an APIError,
// so NoClient reports "no web client" through its first branch.
void GenericService::RequestMultipleReward(const APIMultipleRewardData& data,
                                           OnRequestSucess onRequestSucess,
                                           OnRequestError onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    _php->PostRawRequest(multipleRewardURL, platform::ToJson(data).dump(),
                         WebReply::Sucess("several rewards", KeepCoins(true),
                                          std::move(onRequestSucess), onRequestFail, owner),
                         WebReply::Fail(onRequestFail, owner), this);
}

// One row per page lets the page number pick the row: level 7 asks for page 7 with `perpage` 1.
// The backend's rows must therefore be in level order, starting at 1.
void GenericService::RequestLevelUpData(int level, OnRequestSucess onRequestSucess,
                                        OnRequestFail onRequestFail, Owner owner) {
    if (NoClient(_php, onRequestFail)) return;
    auto store = [](const std::string& reply) -> Result<void> {
        APILevelUp* table = Hub() ? Hub()->LevelUp() : nullptr;
        if (!table) return Missing("level-up table");
        return table->Register(reply);
    };
    _php->GetRequest(
        levelUPURL, Form{{"perpage", "1"}, {"page", std::to_string(level)}},
        WebReply::Sucess("level-up row", store, std::move(onRequestSucess), onRequestFail, owner),
        WebReply::Fail(onRequestFail, owner), this);
}

// Installs a function on the options and sends nothing itself. The function finds the hub's
// service at each call, so it can be installed before that service exists.
void ConnectNewsRequest(GameOptions& options) {
    platform::Handle<GameOptions> owner(&options);
    options.requestNews = [owner](int limit, int languageId, std::function<void(bool, int)> done) {
        StaticComponents* hub = Hub();
        GenericService* service = hub ? hub->GenericService() : nullptr;
        if (!service) {
            platform::Log::Error("the options' news: the service hub has no generic service");
            // `done` still runs, so the options get an answer even when no request could start.
            if (done) done(false, 0);
            return;
        }
        service->RequestNotice(
            limit, languageId,
            [done] {
                // RequestNotice's success callback carries no status, so 200, HTTP's code for OK,
                // is filled in here.
                if (done) done(true, 200);
            },
            [done](int code) {
                if (done) done(false, code);
            },
            owner);
    };
}
