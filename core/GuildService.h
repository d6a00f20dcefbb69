/*
 * Holds the web client and the configured addresses for guild calls.
 */
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class PHPService;

// Guild endpoints; its requests come with the guild service.
class GuildService : public platform::Behaviour {
public:
    // Not visited by Fields, so the data file can't set it; BuildHub assigns the hub's client.
    PHPService* _php = nullptr;
    std::string createClanURL;
    std::string deleteClanURL;
    std::string leaveClanURL;
    std::string showClanURL;
    std::string inviteClanURL;
    std::string kickPlayerClanURL;
    std::string guildInvitesURL;
    std::string refuseInviteURL;
    std::string acceptInviteURL;
    std::string getGuildRankingURL;

    // The strings are the data file's keys. CheckHubData refuses a key that is not visited here,
    // so renaming one means changing the file too.
    template <class V>
    void Fields(V& v) {
        v("createClanURL", createClanURL);
        v("deleteClanURL", deleteClanURL);
        v("leaveClanURL", leaveClanURL);
        v("showClanURL", showClanURL);
        v("inviteClanURL", inviteClanURL);
        v("kickPlayerClanURL", kickPlayerClanURL);
        v("guildInvitesURL", guildInvitesURL);
        v("refuseInviteURL", refuseInviteURL);
        v("acceptInviteURL", acceptInviteURL);
        v("getGuildRankingURL", getGuildRankingURL);
    }
};
