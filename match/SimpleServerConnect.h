#pragma once

#include <functional>

#include "core/Host.h"
#include "match/BaseServerConnect.h"

// The quick-play variant of the server choice: it connects to the one host set on it and tells its
// caller when the server has greeted the player; a failure ends in a notice the player closes.
class SimpleServerConnect : public BaseServerConnect {
public:
    ::Host host;
    std::function<void()> onConnectSucess;
    // Seconds of game time the connecting notice waits for the server's greeting.
    double answerTimeout = 15;

    // The first quick-play server choice of the scene, found on first use and kept.
    static SimpleServerConnect* Instance();

    void Request(std::function<void()> onConnectSucess) override;
    void OnConnectServerSucess() override;
    void OnConnectServerFail() override;
    void OnConnectToServer(bool /*connected*/) override {}

    bool Connecting() const { return connecting_; }

private:
    bool connecting_ = false;
    platform::WaitHandle answerWait_;
};
