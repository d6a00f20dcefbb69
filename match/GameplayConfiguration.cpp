#include "match/GameplayConfiguration.h"

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "match/RoomProps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

using platform::Log;

void GameplayConfiguration::Configure(const RoomProps& data,
                                      platform::Vector2 /*initialPosition*/) {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->Orvane() || !hub->networkClient) {
        Log::Error("arena set-up without the service hub");
        return;
    }
    map = hub->Orvane()->Maps().GetMapById(data.roomMap, data.mapVariation);
    if (!map) {
        // The arena cannot run without its map: leave the room, and the server's answer takes the
        // player back to the menu.
        Log::Error("arena set-up: map ", data.roomMap, " variant ", data.mapVariation,
                   " is not in the map catalogue; leaving the room");
        hub->networkClient->AbandonarPartida();
        return;
    }
    if (const platform::Template* mapObject = platform::Resources::Load(map->MapObject().name)) {
        platform::GameObject::Instantiate(*mapObject, map->instantiateMapPos, 0);
    } else {
        Log::Error("arena set-up: the map object template '", map->MapObject().name,
                   "' is missing");
    }
    hub->networkClient->JoinPlayerGroup();
}

void GameplayConfiguration::OnPlayerJoinedGroup() {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = hub ? hub->networkClient : nullptr;
    GameplayManager* manager = GameplayManager::Instance();
    if (!client || !manager) return;
    manager->Initialize(client->OnLobby, client->IsRankedMatch, nullptr);
}
