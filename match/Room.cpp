#include "match/Room.h"

#include <algorithm>
#include <utility>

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

void Room::Send(const char* method, platform::NetArgs args) {
    if (auto* view = GetComponent<platform::NetworkView>()) view->RPC(method, std::move(args));
}

void Room::NetworkMeleeDamage(int opponentId, bool onDefense, platform::Vector2 pos) {
    Send("NetworkMeleeDamage", {opponentId, onDefense, pos});
}

void Room::NetworkMobDamage(int networkId, bool onDefense, platform::Vector2 pos) {
    Send("OnMobDamage", {networkId, onDefense, pos});
}

void Room::NetworkTechniqueDamage(int opponentId, bool onDefense, platform::Vector2 pos,
                                  TechniqueDamageType type) {
    Send("NetworkTechniqueDamage", {opponentId, onDefense, pos, static_cast<int>(type)});
}

void Room::RequestExplosionAtPosition(platform::Vector2 pos) {
    Send("RequestExplosionAtPosition", {pos});
}

void Room::Death(int killerID) {
    Send("Death", {killerID});
}

void Room::OnUserDestroyed() {
    Send("OnUserDestroyed", {true});
}
