#pragma once

#include <vector>

#include "match/GameplayMessage.h"
#include "match/RoundManager.h"
#include "platform/engine/Result.h"

class GameContent;
class GameplayComponents;
class GameplayManager;
class RPCS;
class Room;

// The authored round tables: each round's intro, the messages between rounds and the defeat
// announcer's banners (rounds.json).
struct RoundsContent {
    std::vector<RoundObject> roundData;
    std::vector<MessageElement> roundMessageData;
    std::vector<Announcer> announcerData;

    template <class V>
    void Fields(V& v) {
        v("roundData", roundData);
        v("roundMessageData", roundMessageData);
        v("announcerData", announcerData);
    }
};

// Where the arena puts together the end of a match: the round messages, the round timer, the
// announcer and message box, the game-over window and the level-up window, and the calls of the
// room, the match flow, the connection and the owner's fighter that reach them.
namespace RoundsAssembly {

// Reads and checks rounds.json: one intro per round and the messages the rounds show.
platform::Result<void> Load(GameContent& content);
// The template of the screen between rounds.
void RegisterTemplates();
// The arena scene's parts; the connection's match result reaches its game-over window.
void BuildArena(GameplayComponents& registry, GameplayManager& manager, const GameContent& content);
// The room's template: round intro, round messages, timer, message box.
void ConnectRoom(Room& room);
// The owner's fighter: the defeat announcer.
void ConnectOwnerCalls(RPCS& calls);

}  // namespace RoundsAssembly
