/*
 * Turns web replies into the state of the signed-in account and answers questions about its coins.
 * Register comes first: it stores the session, hands the bearer key to the web service and
 * supplies the user id that the guild reply is matched against. Each reply is parsed into a local
 * value before a member changes, so a failed one leaves the earlier state. Balances are read from
 * coinData, a copy taken at sign-in that coin replies then replace without touching the login
 * record.
 */
#include "core/UserProfile.h"

#include "core/Orvane.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "platform/content/Json.h"
#include "platform/engine/SceneManager.h"

using platform::Error;
using platform::Result;

Result<void> UserProfile::Register(const std::string& data) {
    auto account = platform::ReadWebReply<APIUser>(data, "", "the account reply");
    if (!account) {
        // The parser quotes what it read last, which may be a piece of the token.
        if (account.ErrorMessage().find("not valid JSON") != std::string::npos)
            return Error{"the account reply is not valid JSON"};
        return Error{account.ErrorMessage()};
    }
    APIUser& user = account.Value();
    // A reply can parse and still lack the token. This is the last check before the first write,
    // so sign-in is never left half done.
    if (user.data.sessionToken.accessToken.empty())
        return Error{"the account reply holds no access token"};
    // `user` is moved from here, so the lines below read from userData.
    userData = std::move(user);
    coinData = userData.data.coinData;
    userNickname = userData.data.userData.userNickname;
    StaticComponents* hub = StaticComponents::instance.Get();
    // Without a hub the sign-in still succeeds, but no flag is set and no service receives the
    // key.
    if (hub) hub->ConnectedToAccount = true;
    // A second sign-in in one run lists the account's characters once, not twice.
    characterData.clear();
    for (const UserCharacter& character : userData.data.characterData.data)
        characterData.emplace_back(character.character_id);
    // A token of "abc" gives "Bearer abc". It must be complete before Initialize passes it on.
    authorizationKey = "Bearer " + userData.data.sessionToken.accessToken;
    if (hub && hub->PHPService) hub->PHPService->Initialize(authorizationKey);
    return {};
}

Result<void> UserProfile::RegisterGuild(const std::string& data) {
    auto guild = platform::ReadWebReply<::GuildData>(data, "data", "the guild reply");
    if (!guild) return Error{guild.ErrorMessage()};
    // A new object replaces the old one, so another holder of the earlier shared guild keeps it
    // unchanged.
    guildData = std::make_shared<::GuildData>(std::move(guild.Value()));
    UserGuild& own = userData.data.guild;
    own.guild_id = guildData->guild.id;
    // The account's own member is found by the session token's user id, so this needs a completed
    // Register.
    for (const GuildMember& member : guildData->members)
        if (member.user_id == userData.data.sessionToken.token.user_id) own.guild_member = member;
    return {};
}

Result<void> UserProfile::RegisterGuildInvites(const std::string& data) {
    auto invites =
        platform::ReadWebReply<std::vector<GuildInviteData>>(data, "data", "the invitations");
    if (!invites) return Error{invites.ErrorMessage()};
    guildInvites = std::move(invites.Value());
    return {};
}

Result<void> UserProfile::RegisterGuildRanking(const std::string& data) {
    auto ranking = platform::ReadWebReply<std::vector<Guild>>(data, "", "the guild ranking");
    if (!ranking) return Error{ranking.ErrorMessage()};
    guildRanking = std::move(ranking.Value());
    return {};
}

void UserProfile::OverrideGuildId(int id) {
    userData.data.guild.guild_id = id;
    // The details belong to the former guild, so they go with its id; GuildData() then gives none
    // until the next RegisterGuild.
    guildData.reset();
}

void UserProfile::InsertCharacter(const APIPurchaseCharacterData& data) {
    // Only the id joins this list; the login record keeps its own characters.
    characterData.emplace_back(data.characterData.data.characterId);
}

Result<void> UserProfile::OverrideUserData(const std::string& text) {
    auto user = platform::ReadWebReply<APIUserData>(text, "", "the account data");
    if (!user) return Error{user.ErrorMessage()};
    OverrideUserData(user.Value());
    return {};
}

const APICoin* UserProfile::GetCoin(CoinType type) const {
    for (const APICoin& coin : coinData)
        if (coin.coin_id == type) return &coin;
    return nullptr;
}

bool UserProfile::CompareCoin(int value, CoinType type) const {
    const APICoin* coin = GetCoin(type);
    // A balance of 50 passes for 50 and fails for 51; a missing coin passes for 0.
    return (coin ? coin->value : 0) >= value;
}

void UserProfile::UpdateCurrencySlots() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->Orvane()) return;
    // In another scene nothing is sent, so callers need not check where they are.
    if (platform::SceneManager::GetActiveScene().name != hub->Orvane()->SceneSettings().MainScene())
        return;
    updateCurrencySlots(coinData);
}
