#pragma once

#include "platform/net/NetworkView.h"

class BasePlayerInstance;
class PlayerCommand;

// The creation handler of a fighter that the server creates: reads its 25 initial values,
// registers it with the match room, wires the arena to the owner's fighter, configures it and
// registers it with the arena's fighter registry, in that order.
class OnInstantiate : public platform::NetworkBehaviour {
public:
    // The fighter's root and, on the owner's template, its command layer.
    BasePlayerInstance* _instance = nullptr;
    PlayerCommand* _controller = nullptr;

protected:
    void OnNetworkInstantiate(const platform::NetMessageInfo& info) override;
    void OnDestroy() override;

private:
    bool registered_ = false;
    int networkId_ = 0;
};
