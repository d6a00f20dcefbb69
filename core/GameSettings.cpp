/*
 * Holds the start-up data and the authored tables, and answers lookups on them by linear search or
 * by position. Initialize and the two Register methods bring in web data; the lookups change
 * nothing. A miss gives null, an empty list, false or 0. Raw pointers returned point into the
 * stored lists or their objects, so they must not be kept across a change to the list.
 */
#include "core/GameSettings.h"

#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "platform/content/Json.h"
#include "platform/content/Localization.h"
#include "platform/engine/Log.h"

// A second call replaces the coins, videos and patch but appends the news, so a lookup still finds
// the earlier entry for the same language. The coin download flag is left as it was.
void GameSettings::Initialize(std::vector<APINotice> notices, std::vector<YoutubeVideo> videos,
                              std::vector<APIAdvertisingCoin> coinData, ::Patch startupPatch) {
    RegisterNews(platform::Localization::CurrentLanguage(), std::move(notices));
    advertisingCoinData = std::move(coinData);
    youtubeData = std::move(videos);
    patch = std::move(startupPatch);
    Initialized = true;
}

// Appending can move the stored entries, so a pointer from GetNoticeData must not be kept across
// this call.
void GameSettings::RegisterNews(std::string_view language, std::vector<APINotice> notices) {
    noticeData.emplace_back(std::string(language), std::move(notices));
}

const APINoticeData* GameSettings::GetNoticeData(std::string_view language) const {
    for (const auto& entry : noticeData)
        if (entry.language == language) return &entry;
    return nullptr;
}

platform::Result<void> GameSettings::RegisterAdvertisingCoinData(const std::string& data) {
    auto coins =
        platform::ReadWebReply<std::vector<APIAdvertisingCoin>>(data, "data", "advert coin events");
    if (!coins) {
        platform::Log::Error(coins.ErrorMessage());
        return platform::Error{coins.ErrorMessage()};
    }
    // Reached only with a reply that could be read, so the list and its flag change together or
    // not at all.
    advertisingCoinData = std::move(coins.Value());
    IsAdvertisingCoinDownloaded = true;
    return {};
}

// Empty slots in the list are skipped, so a null entry cannot end the search.
std::shared_ptr<const RaceObject> GameSettings::FindRace(int id) const {
    for (const auto& race : raceDatabase)
        if (race && race->id == id) return race;
    return nullptr;
}

// With 5 races, positions 0 to 4 are accepted, while -1 and 5 are logged. Null can also come from
// an empty slot within the range, without a log line.
const RaceObject* GameSettings::GetRaceByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(raceDatabase.size())) {
        platform::Log::Error("GetRaceByIndex: position ", index, " is outside the ",
                             raceDatabase.size(), " races");
        return nullptr;
    }
    return raceDatabase[static_cast<size_t>(index)].get();
}

const VocationProperty* GameSettings::GetVocation(::Vocation vocation) const {
    for (const auto& entry : vocationDatabase)
        if (entry.vocation == vocation) return &entry;
    return nullptr;
}

// Without a hub or an inventory only the default vocations remain. The result holds copies, so
// callers may change it freely.
std::vector<VocationProperty> GameSettings::GetAvaiableVocations() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserInventory* owned = hub ? hub->UserInventory() : nullptr;
    std::vector<VocationProperty> available;
    for (const auto& entry : vocationDatabase) {
        const APIItemInventory* item = owned ? owned->GetItem(entry.inventoryId) : nullptr;
        // An item still listed with amount 0 does not unlock its vocation.
        if (entry.isDefault || (item && item->amount > 0)) available.push_back(entry);
    }
    return available;
}

std::vector<TransformationElement> GameSettings::GetTransformations(::Vocation vocation) const {
    std::vector<TransformationElement> found;
    for (const auto& entry : transformations)
        if (entry.requiredVocation == vocation) found.push_back(entry);
    return found;
}

// Unlike GetRaceByIndex, a position outside the list gives null without logging.
const TransformationProperty* GameSettings::GetDirectTransformation(int id) const {
    if (id < 0 || id >= static_cast<int>(directTransformations.size())) return nullptr;
    return &directTransformations[static_cast<size_t>(id)];
}

// True exactly when GetTransformations would return something, but it stops at the first match and
// copies nothing.
bool GameSettings::isTransformationAvaiable(::Vocation vocation) const {
    for (const auto& entry : transformations)
        if (entry.requiredVocation == vocation) return true;
    return false;
}

const AttributeFactor* GameSettings::GetUpgradeFactor(AttributeType attribute) const {
    for (const auto& factor : upgradeFactor)
        if (factor.Type == attribute) return &factor;
    return nullptr;
}

// Grows linearly: a factor of 0.5 at level 3 gives 1.5, and level 0 gives 0.
float GameSettings::CalculeUpgrade(AttributeType attribute, int currentUpgrade) const {
    const AttributeFactor* factor = GetUpgradeFactor(attribute);
    return factor ? factor->value * static_cast<float>(currentUpgrade) : 0;
}
