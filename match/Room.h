#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/NetValue.h"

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

    // The victim's reports and the death, to the server whatever the connection state.
    void NetworkMeleeDamage(int opponentId, bool onDefense, platform::Vector2 pos);
    void NetworkMobDamage(int networkId, bool onDefense, platform::Vector2 pos);
    void NetworkTechniqueDamage(int opponentId, bool onDefense, platform::Vector2 pos,
                                TechniqueDamageType type);
    void RequestExplosionAtPosition(platform::Vector2 pos);
    void Death(int killerID);
    void OnUserDestroyed();

protected:
    void Start() override;

private:
    void Send(const char* method, platform::NetArgs args);
};
