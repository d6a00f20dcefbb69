#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"

// Leaving a guild through an older backend. Its public entry does nothing; the request itself
// posts the player id as "playerID" to `address` and hands the reply text to a callback.
class LeaveCla : public platform::Behaviour {
public:
    using OnReply = std::function<void(const std::string& reply)>;

    // The older backend's address, fixed by whoever places the part.
    std::string address;

    void LeaveClan() {}
    void RequestLeave(const std::string& playerID, OnReply onReply);
};
