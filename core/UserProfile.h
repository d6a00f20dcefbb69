#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/APIUser.h"
#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Result.h"
#include "platform/engine/Seam.h"
#include "records/GuildData.h"

// The signed-in account. Its credentials (`authorizationKey`, `socialKey`) are never logged or
// shown.
class UserProfile : public platform::Behaviour {
public:
    // The account's nickname, copied from the login reply.
    std::string userNickname;
    // The whole login reply; later replies replace parts of it.
    APIUser userData;
    // "Bearer " followed by the access token; empty before login.
    std::string authorizationKey;
    // The account key: the platform's player id.
    std::string socialKey;
    // The downloaded guild, or none.
    std::shared_ptr<::GuildData> guildData;
    std::vector<GuildInviteData> guildInvites;
    std::vector<Guild> guildRanking;
    // The server characters the account owns.
    std::vector<APIBaseCharacter> characterData;
    // The coin balances; every coin reply replaces the whole list.
    std::vector<APICoin> coinData;

    // The menu's currency strip, shown the balances when the menu scene is loaded.
    platform::Seam<void(const std::vector<APICoin>&)> updateCurrencySlots{
        "UserProfile.updateCurrencySlots"};

    const std::string& Nickname() const { return userNickname; }
    void Nickname(std::string nickname) { userNickname = std::move(nickname); }
    const APIUser& UserData() const { return userData; }
    const std::string& SessionToken() const { return authorizationKey; }
    const std::string& SocialKey() const { return socialKey; }
    const std::vector<APIBaseCharacter>& CharacterData() const { return characterData; }
    const std::vector<APICoin>& CoinData() const { return coinData; }
    const ::GuildData* GuildData() const { return guildData.get(); }
    const std::vector<GuildInviteData>& Invites() const { return guildInvites; }
    const std::vector<Guild>& GuildRanking() const { return guildRanking; }

    // Signs the account in from the login or registration reply: the record, the balances, the
    // owned characters (replacing those of an earlier sign-in), the bearer token for every later
    // request, and the hub's signed-in flag. A reply that cannot be read, or holds no access
    // token, changes nothing.
    platform::Result<void> Register(const std::string& data);
    // The guild of a guild reply's "data" becomes the account's, with its own member record.
    platform::Result<void> RegisterGuild(const std::string& data);
    platform::Result<void> RegisterGuildInvites(const std::string& data);
    // The ranking reply is a top-level array of guilds.
    platform::Result<void> RegisterGuildRanking(const std::string& data);
    void ClearGuild() { OverrideGuildId(0); }
    void OverrideGuildId(int id);
    void SetSocialKey(std::string key) { socialKey = std::move(key); }
    // The id of a bought character joins the owned ones.
    void InsertCharacter(const APIPurchaseCharacterData& data);
    platform::Result<void> OverrideUserData(const std::string& text);
    void OverrideUserData(const APIUserData& data) { userData.data.userData = data; }
    void OverrideCoin(std::vector<APICoin> coins) { coinData = std::move(coins); }
    // The first balance of that coin, or none.
    const APICoin* GetCoin(CoinType type) const;
    // The balance of a coin the list lacks counts as 0.
    bool CompareCoin(int value, CoinType type) const;
    // Shows the balances on the menu's currency strip, when the menu scene is loaded.
    void UpdateCurrencySlots();
};
