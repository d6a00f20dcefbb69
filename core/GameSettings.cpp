#include "core/GameSettings.h"

#include "appearance/RaceObject.h"
#include "platform/content/Json.h"
#include "platform/content/Localization.h"

std::shared_ptr<const RaceObject> GameSettings::FindRace(int id) const {
    for (const auto& race : raceDatabase)
        if (race && race->id == id) return race;
    return nullptr;
}

void GameSettings::Initialize(std::vector<APINotice> news, std::vector<YoutubeVideo> videos,
                              std::vector<APIAdvertisingCoin> coins, ::Patch version) {
    RegisterNews(platform::Localization::CurrentLanguage(), std::move(news));
    advertisingCoinData = std::move(coins);
    youtubeData = std::move(videos);
    patch = std::move(version);
    Initialized = true;
}

void GameSettings::RegisterNews(const std::string& language, std::vector<APINotice> news) {
    noticeData.emplace_back(language, std::move(news));
}

const APINoticeData* GameSettings::GetNoticeData(const std::string& language) const {
    for (const auto& entry : noticeData)
        if (entry.language == language) return &entry;
    return nullptr;
}

platform::Result<void> GameSettings::RegisterAdvertisingCoinData(const std::string& data) {
    auto coins =
        platform::ReadWebReply<std::vector<APIAdvertisingCoin>>(data, "data", "the advert coins");
    if (!coins) return platform::Error{coins.ErrorMessage()};
    advertisingCoinData = std::move(coins.Value());
    IsAdvertisingCoinDownloaded = true;
    return {};
}
