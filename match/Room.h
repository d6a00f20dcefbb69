#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/tiles/Grid.h"

namespace platform {
class GameObject;
}

// A fighter created in the room, with its owner's network id.
struct PlayerNetworkInstance {
    platform::Handle<platform::GameObject> playerInstance;
    int networkId = 0;
};

// The match room's networked object: the channel for what concerns the room rather than one
// fighter, and the list of the fighters created in it. Its calls come with the match room.
class Room : public platform::Behaviour {
public:
    std::vector<PlayerNetworkInstance> networkPlayerData;

    // The first room that starts in the scene; later ones do not replace it.
    static platform::Handle<Room> instance;

    void RegisterPlayer(platform::GameObject* object, int networkId);
    // Removes the first record with that id, if any.
    void DeRegisterPlayer(int networkId);
    // The local player's technique hit a destructible tile: "OnTileCollider" with the cell's JSON.
    void OnTileDamage(platform::Vector3Int cell);

protected:
    void Start() override;
};
