#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

// Requests the coin balances; filled in with the server inventory.
class UserCoinManager : public platform::Behaviour {
public:
    std::string userCoinURL;

    template <class V>
    void Fields(V& v) {
        v("userCoinURL", userCoinURL);
    }
};
