#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AttributeData.h"
#include "core/CoreEnums.h"
#include "core/Patch.h"
#include "core/TransformationElement.h"
#include "core/VocationProperty.h"
#include "core/WebRecords.h"
#include "core/YoutubeVideo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"
#include "records/ItemEnums.h"
#include "records/MatchEnums.h"
#include "records/TransformationProperty.h"

struct RaceObject;

// What the game knows before a character is chosen: the start-up data of the web backend (the
// version the build must have, news by language, featured videos, advert coin events) and the
// authored races, vocations, transformations, game modes and upgrade factors the character and
// progression screens choose from. Its authored lists are configured values of the hub
// (static_components.json, "GameSettings"); the races come from races.json.
class GameSettings : public platform::Behaviour {
public:
    static constexpr int MAX_CUSTOM_SLOT = 3;

    std::vector<APIAdvertisingCoin> advertisingCoinData;
    std::vector<APINoticeData> noticeData;
    std::vector<YoutubeVideo> youtubeData;
    ::Patch patch;
    // Authored; nothing reads it.
    std::vector<platform::Color> greyScale;
    std::vector<TransformationElement> transformations;
    // The looks of timed transformations into a preset form, addressed by position (gadgets
    // show position 0 on the other clients).
    std::vector<TransformationProperty> directTransformations;
    std::vector<std::shared_ptr<const RaceObject>> raceDatabase;
    std::vector<VocationProperty> vocationDatabase;
    std::vector<GameMode> gameModes;
    bool Initialized = false;
    bool IsAdvertisingCoinDownloaded = false;
    std::vector<AttributeFactor> upgradeFactor;
    // The privacy-policy page the privacy notice's "Check" opens (GameUtils).
    std::string privacyPolicyURL;

    const std::vector<GameMode>& GameModes() const { return gameModes; }
    const std::vector<APIAdvertisingCoin>& AdvertisingCoinData() const {
        return advertisingCoinData;
    }
    const std::vector<APINoticeData>& NoticeData() const { return noticeData; }
    const std::vector<YoutubeVideo>& YoutubeData() const { return youtubeData; }
    const std::vector<platform::Color>& GreyScale() const { return greyScale; }
    const std::vector<std::shared_ptr<const RaceObject>>& RaceDatabase() const {
        return raceDatabase;
    }
    const std::vector<VocationProperty>& VocationDatabase() const { return vocationDatabase; }
    const ::Patch& Patch() const { return patch; }
    int MaxCustomSlot() const { return MAX_CUSTOM_SLOT; }

    // The start-up data has arrived: the news under the player's current language, the rest
    // kept as it came; then Initialized.
    void Initialize(std::vector<APINotice> noticeData, std::vector<YoutubeVideo> youtubeData,
                    std::vector<APIAdvertisingCoin> coinData, ::Patch patch);
    // Appends the news as one more entry, tagged with the language it was asked for (news that
    // arrives after the player switched language is still that language's); a second entry for a
    // language never replaces the first.
    void RegisterNews(std::string_view language, std::vector<APINotice> noticeData);
    // The first news entry of that language, or none.
    const APINoticeData* GetNoticeData(std::string_view language) const;
    // The advert coin events of a reply's "data" (read as web replies are); a reply that does not
    // read is logged, changes nothing and is the error.
    platform::Result<void> RegisterAdvertisingCoinData(const std::string& data);

    // The first race whose id equals, or none.
    const RaceObject* GetRace(int id) const { return FindRace(id).get(); }
    // The same, shared with the content, for holders that keep it.
    std::shared_ptr<const RaceObject> FindRace(int id) const;
    // The race at a position of the list (callers take positions from the same list); none,
    // logged, outside it.
    const RaceObject* GetRaceByIndex(int index) const;
    const VocationProperty* GetVocation(::Vocation vocation) const;
    // In list order: the default vocations and those whose unlocking item the account owns with
    // an amount above 0.
    std::vector<VocationProperty> GetAvaiableVocations() const;
    std::vector<TransformationElement> GetTransformations(::Vocation vocation) const;
    bool isTransformationAvaiable(::Vocation vocation) const;
    // The direct transformation at that position; none outside the list.
    const TransformationProperty* GetDirectTransformation(int id) const;
    const AttributeFactor* GetUpgradeFactor(AttributeType attribute) const;
    // The factor's value times the level; 0 for a type without a factor.
    float CalculeUpgrade(AttributeType attribute, int currentUpgrade) const;

    template <class V>
    void Fields(V& v) {
        v("patch", patch);
        v("greyScale", greyScale);
        v("transformations", transformations);
        v("directTransformations", directTransformations);
        v("vocationDatabase", vocationDatabase);
        v("gameModes", gameModes);
        v("upgradeFactor", upgradeFactor);
        v("privacyPolicyURL", privacyPolicyURL);
    }
};

// A flag kept with the interface's style sheets; nothing reads it.
class CSSData : public platform::Behaviour {
public:
    bool Enabled = false;
};
