#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/StartupRecords.h"
#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Result.h"

struct RaceObject;

// Start-up data of the web backend and the authored races, vocations and game modes; the races
// are here so far, the rest comes with the game settings.
class GameSettings : public platform::Behaviour {
public:
    static constexpr int MAX_CUSTOM_SLOT = 3;

    // The advert coin events of the start-up data or of their own request.
    std::vector<APIAdvertisingCoin> advertisingCoinData;
    // News lists, one per registration, each tagged with a language.
    std::vector<APINoticeData> noticeData;
    std::vector<YoutubeVideo> youtubeData;
    // Its `path` is the version the build must have.
    ::Patch patch;
    // The start-up data has been stored.
    bool Initialized = false;
    bool IsAdvertisingCoinDownloaded = false;
    // The playable races, each with its id (races.json).
    std::vector<std::shared_ptr<const RaceObject>> raceDatabase;

    const std::vector<std::shared_ptr<const RaceObject>>& RaceDatabase() const {
        return raceDatabase;
    }
    int MaxCustomSlot() const { return MAX_CUSTOM_SLOT; }
    const std::vector<APIAdvertisingCoin>& AdvertisingCoinData() const {
        return advertisingCoinData;
    }
    const std::vector<APINoticeData>& NoticeData() const { return noticeData; }
    const std::vector<YoutubeVideo>& YoutubeData() const { return youtubeData; }
    const ::Patch& Patch() const { return patch; }

    // The start-up data, all four parts at once.
    void Initialize(std::vector<APINotice> news, std::vector<YoutubeVideo> videos,
                    std::vector<APIAdvertisingCoin> coins, ::Patch version);
    // Appends the news of a language; a second list of one language does not replace the first.
    void RegisterNews(const std::string& language, std::vector<APINotice> news);
    // The first news entry of that language, or none.
    const APINoticeData* GetNoticeData(const std::string& language) const;
    // The "data" of an advert coin reply.
    platform::Result<void> RegisterAdvertisingCoinData(const std::string& data);

    // The first race whose id equals, or none.
    const RaceObject* GetRace(int id) const { return FindRace(id).get(); }
    // The same, shared with the content, for holders that keep it.
    std::shared_ptr<const RaceObject> FindRace(int id) const;
};
