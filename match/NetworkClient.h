#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

// The one game-server connection of the run; connecting and its remote calls come with the
// game-server connection.
class NetworkClient : public platform::Behaviour {
public:
    bool isConnected = false;
    bool IsPlaying = false;
    bool IsRankedMatch = false;
    bool OnLobby = false;
    platform::Vector2 initialSpawnPosition{};

    bool IsConnected() const { return isConnected; }
};
