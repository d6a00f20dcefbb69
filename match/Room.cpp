#include "match/Room.h"

#include <algorithm>

#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkView.h"

platform::Handle<Room> Room::instance;

void Room::Start() {
    if (!instance) instance = this;
}

void Room::RegisterPlayer(platform::GameObject* object, int networkId) {
    networkPlayerData.push_back({object, networkId});
}

void Room::DeRegisterPlayer(int networkId) {
    auto it =
        std::find_if(networkPlayerData.begin(), networkPlayerData.end(),
                     [&](const PlayerNetworkInstance& p) { return p.networkId == networkId; });
    if (it != networkPlayerData.end()) networkPlayerData.erase(it);
}

void Room::OnTileDamage(platform::Vector3Int cell) {
    auto* view = gameObject->GetComponent<platform::NetworkView>();
    if (view) view->RPC("OnTileCollider", {platform::ToJson(cell).dump()});
}
