#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/APIUser.h"
#include "platform/engine/Behaviour.h"
#include "records/GuildData.h"

// The signed-in account. Its credentials (`authorizationKey`) are never logged or shown.
class UserProfile : public platform::Behaviour {
public:
    // The account's nickname, copied from the login reply.
    std::string userNickname;
    // The whole login reply.
    APIUser userData;
    // "Bearer " followed by the access token; empty before login.
    std::string authorizationKey;
    std::string socialKey;
    // The downloaded guild, or none.
    std::shared_ptr<::GuildData> guildData;
    std::vector<APICoin> coinData;

    const std::string& Nickname() const { return userNickname; }
    const APIUser& UserData() const { return userData; }
    const std::string& SessionToken() const { return authorizationKey; }
    const std::string& SocialKey() const { return socialKey; }
    const ::GuildData* GuildData() const { return guildData.get(); }
};
