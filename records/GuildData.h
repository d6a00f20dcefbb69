#pragma once

#include <string>
#include <vector>

// Guild records of the web backend; keys are the field names.

struct Guild {
    int id = 0;
    std::string name;
    int icon_id = 0;
    int score_reputation = 0;
    int score_global = 0;
    int color = 0;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("icon_id", icon_id);
        v("score_reputation", score_reputation);
        v("score_global", score_global);
        v("color", color);
    }
};

struct GuildMember {
    int id = 0;
    int guild_id = 0;
    int user_id = 0;
    // 0 is the leader.
    int privilege = 0;
    int score = 0;
    std::string nickname;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("guild_id", guild_id);
        v("user_id", user_id);
        v("privilege", privilege);
        v("score", score);
        v("nickname", nickname);
    }
};

// A guild with its members.
struct GuildData {
    ::Guild guild;
    std::vector<GuildMember> members;

    template <class V>
    void Fields(V& v) {
        v("guild", guild);
        v("members", members);
    }
};

// An invitation to a guild; `id` is what accepting or refusing it sends.
struct GuildInviteData {
    int id = 0;
    ::Guild guild;
    GuildMember sender;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("guild", guild);
        v("from", sender);
    }
};
