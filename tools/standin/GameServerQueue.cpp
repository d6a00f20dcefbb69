// The walkable lobby and the ranked queue of the stand-in's game server.
#include <algorithm>

#include "protocol/RemoteCalls.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"

namespace standin {

using namespace platform;

namespace {

// Both are played on the sample arena (map 1, its first variant).
constexpr int kMapId = 1;
constexpr const char* kLobbyName = "Lobby";
constexpr const char* kRankedName = "Ranked";
constexpr int kRankedPlayers = 2;
// The first round of a ranked match.
constexpr int32_t kFirstRound = 0;

}  // namespace

// Takes the next room id and view id and stores the room under its id. Room ids start at 1, so 0
// stays free to mean no room in a session. The returned reference points into the `rooms_` map, so
// it survives the adding of other rooms but not the erasing of this one.
GameServer::Room& GameServer::NewRoom(std::string name, int capacity) {
    Room room;
    room.id = nextRoomId_++;
    room.viewId = nextViewId_++;
    room.name = std::move(name);
    room.mapId = kMapId;
    room.capacity = capacity;
    return rooms_[room.id] = std::move(room);
}

void GameServer::ConnectOnLobby(Session& session) {
    // Leaving the queue comes first; otherwise RunRankedQueue could still pair a player who has
    // already entered the lobby.
    CancelRanked(session);
    Room* lobby = nullptr;
    for (auto& [id, room] : rooms_)
        if (room.lobby) lobby = &room;
    if (!lobby) {
        lobby = &NewRoom(kLobbyName, options_.maxPlayers);
        lobby->lobby = true;
        log_.Write("lobby opened: room " + std::to_string(lobby->id));
    }
    JoinRoom(session, *lobby);
}

void GameServer::QueueRanked(Session& session, int slot) {
    // A repeated request changes nothing: the first slot and start time stand, so the player keeps
    // their place.
    if (session.queued) return;
    if (RoomOf(session)) {
        log_.Write("ranked queue refused: " + session.nickname + " is in a room");
        return;
    }
    session.queued = true;
    session.queuedAt = now_;
    session.rankedSlot = slot;
    session.botAsked = false;
    log_.Write("ranked queue: " + session.nickname + " waits (slot " + std::to_string(slot) + ")");
}

void GameServer::CancelRanked(Session& session) {
    if (!session.queued) return;
    session.queued = false;
    log_.Write("ranked queue: " + session.nickname + " left the queue");
}

void GameServer::RunRankedQueue() {
    std::vector<Session*> waiting;
    for (auto& [peer, session] : sessions_)
        if (session->welcomed && session->queued) waiting.push_back(session.get());
    // The longest waiting first; the earlier player number breaks a tie.
    std::sort(waiting.begin(), waiting.end(), [](const Session* a, const Session* b) {
        return a->queuedAt != b->queuedAt ? a->queuedAt < b->queuedAt : a->playerId < b->playerId;
    });
    size_t paired = 0;
    // Neighbours in waiting order are paired: with five waiting, (0, 1) and (2, 3) go to matches
    // and `paired` ends at 4, the one left over. Adding 1 on the left, not subtracting it from the
    // size, keeps an empty list from wrapping around.
    for (; paired + 1 < waiting.size(); paired += 2)
        StartRankedMatch(*waiting[paired], *waiting[paired + 1]);
    if (paired < waiting.size()) {
        Session& alone = *waiting[paired];
        if (!alone.botAsked && options_.wantsRankedBot &&
            now_ - alone.queuedAt >= options_.rankedBotWait) {
            // Set before the callback so that later runs don't ask again during this wait. With a
            // wait of 3, a player queued at 10 gets here once the clock reaches 13.
            alone.botAsked = true;
            log_.Write("ranked queue: " + alone.nickname + " has waited alone; a bot comes");
            options_.wantsRankedBot();
        }
    }
}

void GameServer::StartRankedMatch(Session& first, Session& second) {
    // At the room limit both players stay queued with their times unchanged, so a later run can
    // try them again.
    if (static_cast<int>(rooms_.size()) >= options_.maxRooms) return;
    Room& room = NewRoom(kRankedName, kRankedPlayers);
    room.ranked = true;
    room.rounds = std::make_unique<Ranked>();
    log_.Write("ranked match: room " + std::to_string(room.id) + " for " + first.nickname +
               " and " + second.nickname);
    for (Session* player : {&first, &second}) {
        player->queued = false;
        player->rankedReady = false;
        JoinRoom(*player, room);
    }
}

void GameServer::ReadyToRankedMode(Session& session, Room& room) {
    if (!room.ranked) return;
    session.rankedReady = true;
    // The size test matters because one ready member alone would satisfy `all_of`.
    const bool all = static_cast<int>(room.members.size()) == kRankedPlayers &&
                     std::all_of(room.members.begin(), room.members.end(),
                                 [](const Session* m) { return m->inGroup && m->rankedReady; });
    if (!all) return;
    for (Session* member : room.members) {
        member->rankedReady = false;
        SendCall(*member, room.viewId, rpc::OnReadyToRankedMode, {kFirstRound});
    }
    log_.Write("ranked match: room " + std::to_string(room.id) + " begins");
}

void GameServer::OnRankedMemberLeft(Room& room) {
    // Everyone still in the group is told, so the leaver must already be out of `room.members`.
    for (Session* member : room.members)
        if (member->inGroup) SendCall(*member, room.viewId, rpc::OnOpponentLeftRankedMatch, {true});
}

}  // namespace standin
