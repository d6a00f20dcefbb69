#pragma once

#include <functional>
#include <string>

#include "core/PHPService.h"
#include "platform/engine/Behaviour.h"

// Refreshes the account's coin balances behind the dialog's network-wait box.
class UserCoinManager : public platform::Behaviour {
public:
    using Action = std::function<void()>;

    std::string userCoinURL;

    template <class V>
    void Fields(V& v) {
        v("userCoinURL", userCoinURL);
    }

    // Downloads the balances and then calls `onRequest` (while `owner` lives), after a failure
    // too, once the player has closed its notice; the balances then stay as they were.
    void RequestUserCoin(Action onRequest, PHPService::Owner owner);
};
