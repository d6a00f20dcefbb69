/*
 * Mirrors the nested JSON of the account reply as plain structs. Each struct's Fields hands a
 * visitor the JSON key beside the member it belongs to, and a member that is itself a struct
 * brings its own Fields, so the nesting of the types follows the nesting of the reply. APIUser is
 * the outermost level and APIData gathers the sections below it.
 */
#pragma once

#include <string>
#include <vector>

#include "core/UserCharacter.h"
#include "core/WebRecords.h"
#include "records/DailyGift.h"
#include "records/GuildData.h"
#include "records/ItemEnums.h"

// The account record that login and registration return, with its JSON keys.

struct APIPatent {
    int id = 0;
    std::string name;
    int min = 0;
    int max = 0;

    int Id() const { return id; }
    const std::string& Name() const { return name; }
    int Min() const { return min; }
    int Max() const { return max; }

    // The visitor takes the members by reference, so one list of keys can serve any visitor type
    // with a matching call operator.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("min", min);
        v("max", max);
    }
};

struct APIUserData {
    std::string userNickname;
    std::string gameId;
    int score = 0;
    int kill = 0;
    int death = 0;
    int experience = 0;
    int level = 0;
    int enabled = 0;
    APIPatent patent;

    const std::string& UserNickname() const { return userNickname; }
    const std::string& GameId() const { return gameId; }
    int Score() const { return score; }
    int Kill() const { return kill; }
    int Death() const { return death; }
    int Experience() const { return experience; }
    int Level() const { return level; }
    int Enabled() const { return enabled; }
    const APIPatent& Patent() const { return patent; }

    template <class V>
    void Fields(V& v) {
        // Several keys differ from the member names, such as "xp" for experience and "enable" for
        // enabled. A member can be renamed freely, but changing a key changes which JSON value it
        // is tied to.
        v("nickname", userNickname);
        v("game_id", gameId);
        v("score", score);
        v("kill", kill);
        v("death", death);
        v("xp", experience);
        v("level", level);
        v("enable", enabled);
        v("patent", patent);
    }
};

// The account's guild as the login reply gives it; guild_id 0 is no guild.
struct UserGuild {
    GuildMember guild_member;
    std::string guild_name;
    int guild_id = 0;

    template <class V>
    void Fields(V& v) {
        v("guild_member", guild_member);
        v("guild_name", guild_name);
        v("guild_id", guild_id);
    }
};

// Sits one level inside APIUserToken, so from the outermost record the user id has the path data,
// token, token, user_id.
struct APIToken {
    int user_id = 0;

    template <class V>
    void Fields(V& v) {
        v("user_id", user_id);
    }
};

struct APIUserToken {
    std::string accessToken;
    APIToken token;

    const std::string& AccessToken() const { return accessToken; }
    const APIToken& Token() const { return token; }

    template <class V>
    void Fields(V& v) {
        v("accessToken", accessToken);
        v("token", token);
    }
};

// The id of a server character the account owns.
struct APIBaseCharacter {
    int characterId = 0;

    // Declared because the constructor below suppresses the implicit default one; an object made
    // this way has id 0.
    APIBaseCharacter() = default;
    // In the initialiser the outer name is the member and the inner one the parameter. Being
    // explicit, it keeps a bare int from turning into a character unnoticed.
    explicit APIBaseCharacter(int characterId) : characterId(characterId) {}

    template <class V>
    void Fields(V& v) {
        v("character_id", characterId);
    }
};

// The server characters of the account record.
struct APIUserCharacter {
    std::vector<UserCharacter> data;

    const std::vector<UserCharacter>& Data() const { return data; }
    // Appends without looking for a duplicate. The vector may reallocate, so references to
    // elements taken through Data() before the call may no longer hold.
    void InsertCharacter(UserCharacter character) { data.push_back(std::move(character)); }

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};

struct APIData {
    APIUserData userData;
    UserGuild guild;
    APIUserToken sessionToken;
    std::vector<APICoin> coinData;
    APIUserCharacter characterData;
    std::vector<DailyGift> dailyGiftData;

    template <class V>
    void Fields(V& v) {
        v("user", userData);
        v("guild", guild);
        v("token", sessionToken);
        v("coin", coinData);
        // The value under this key is an object with its own "data" list, which is why the
        // characters have a wrapper struct while coins and daily gifts are plain vectors.
        v("personagens", characterData);
        v("daily_gift_coins", dailyGiftData);
    }
};

struct APIUser {
    APIData data;

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};
