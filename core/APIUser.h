#pragma once

#include <string>
#include <vector>

#include "records/GuildData.h"
#include "records/ItemEnums.h"

// The account record that login and registration return, with its JSON keys.

struct APICoin {
    CoinType coin_id = CoinType::coin1;
    int value = 0;

    APICoin() = default;
    APICoin(CoinType type, int amount) : coin_id(type), value(amount) {}
    CoinType Type() const { return coin_id; }
    int Value() const { return value; }

    template <class V>
    void Fields(V& v) {
        v("coin_id", coin_id);
        v("value", value);
    }
};

struct APIPatent {
    int id = 0;
    std::string name;
    int min = 0;
    int max = 0;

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
    int Score() const { return score; }
    int Level() const { return level; }

    template <class V>
    void Fields(V& v) {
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

    template <class V>
    void Fields(V& v) {
        v("accessToken", accessToken);
        v("token", token);
    }
};

struct APIData {
    APIUserData userData;
    UserGuild guild;
    APIUserToken sessionToken;
    std::vector<APICoin> coinData;

    template <class V>
    void Fields(V& v) {
        v("user", userData);
        v("guild", guild);
        v("token", sessionToken);
        v("coin", coinData);
    }
};

struct APIUser {
    APIData data;

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }
};
