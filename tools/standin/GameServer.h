#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetValue.h"
#include "tools/standin/SampleData.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace standin {

class Accounts;
class EventLog;

struct GameServerOptions {
    int maxPlayers = 32;
    int maxRooms = 64;
    // Seconds from a death to the respawn offer.
    double respawnDelay = 3;
    double handshakeTimeout = 5;
    // Health is a fraction of 1: a melee hit takes 0.1, techniques by kind (energy ball, blast,
    // small ball); a blocked hit takes a quarter.
    float meleeDamage = 0.1f;
    float techniqueDamage[3] = {0.15f, 0.25f, 0.05f};
    float blockedFactor = 0.25f;
    // Seconds a player waits alone in the ranked queue before the server asks for a bot to meet
    // it (`wantsRankedBot`, once per wait); without that callback the player waits on.
    double rankedBotWait = 3;
    std::function<void()> wantsRankedBot;
    // The races, outfits and arena of the client's data; without it, Start reads the source
    // tree's data.
    std::shared_ptr<const SampleData> sample;
};

// The game server of docs/protocol.md with an in-memory lobby. It trusts a client with nothing
// but its own fighter: calls and states go only to the sender's own fighter's view, hits are
// reported by their victim and priced here, room passwords are checked here and never listed (a
// room list says only whether a room asks for one), and so are a room's rules on creation and on
// each join.
// A scripted opponent is one more client session on the loopback port, so the world knows no
// bots.
class GameServer {
public:
    GameServer(const Accounts& accounts, EventLog& log, GameServerOptions options = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port); false when it cannot.
    bool Start(int port);
    int Port() const { return port_; }

    // Services the socket and the timers; `now` is the server clock in seconds (never going back).
    void Poll(double now);
    // Blocks up to `milliseconds` for socket activity.
    void WaitForIO(int milliseconds);

    size_t SessionCount() const { return sessions_.size(); }
    size_t RoomCount() const { return rooms_.size(); }
    int BadMessages() const { return badMessages_; }

private:
    struct Fighter {
        uint32_t viewId = 0;
        platform::NetArgs initialValues;
        platform::Vector3 position;
        float health = 1;
        bool alive = true;
        double respawnAt = 0;  // when dead: the time of the respawn offer
        int kills = 0;
        int lastAttacker = 0;  // network id of the last opponent whose hit was priced
        // The owned transformation levels and the position of the current one among them.
        std::vector<int> transformationLevels;
        int transformationPosition = 0;
        // The companion out beside the fighter, or none (-1).
        int standId = -1;
    };
    struct Session {
        ENetPeer* peer = nullptr;
        double connectedAt = 0;
        bool welcomed = false;
        int accountId = 0;  // once welcomed
        // The player's id for this session: the WELCOME's and every fighter's network id.
        int32_t playerId = -1;
        std::string nickname;
        std::string guild;
        // The account's level when it logged in.
        int level = 1;
        int roomId = 0;  // 0: in the lobby
        bool inGroup = false;
        std::unique_ptr<Fighter> fighter;
        std::deque<double> badTimes;
        // In the ranked queue since `queuedAt`, with that slot; a bot was asked for it.
        bool queued = false;
        double queuedAt = 0;
        int rankedSlot = 0;
        bool botAsked = false;
        // Ready for the ranked match's first round.
        bool rankedReady = false;
    };
    struct Room {
        int id = 0;
        uint32_t viewId = 0;
        std::string name;
        std::string password;
        int mapId = 0;
        int capacity = 0;
        bool teamMode = false;
        bool ignoreAttributes = false;
        bool reverseTransformation = false;
        bool useGadgets = false;
        int gameMode = 0;
        int mapVariation = 0;
        // A ranked match of two, or the walkable lobby; neither is listed.
        bool ranked = false;
        bool lobby = false;
        std::vector<Session*> members;
    };
    using Args = platform::NetArgs;

    void HandleConnect(ENetPeer* peer);
    void HandleDisconnect(ENetPeer* peer);
    void HandlePacket(Session& session, std::span<const uint8_t> bytes, uint8_t channel);
    void HandleHello(Session& session, const platform::net::Hello& hello);
    bool HandleConnectionCall(Session& session, const platform::net::Call& call);
    bool HandleRoomCall(Session& session, Room& room, const platform::net::Call& call);
    bool HandleFighterCall(Session& session, const platform::net::Call& call);
    bool HandleState(Session& session, const platform::net::State& state);
    void Bad(Session& session, std::string_view reason, std::span<const uint8_t> bytes);

    void CreateRoom(Session& session, const Args& a);
    void JoinRoom(Session& session, Room& room);
    // Why the player may not enter the room with that password, or "".
    std::string JoinRefusal(const Session& session, const Room& room,
                            const std::string& password) const;
    void JoinGroup(Session& session, Room& room);
    void Leave(Session& session, bool answer);
    void Spawn(Session& session, Room& room, const Args& respawn);
    void Hit(Session& victim, Room& room, int attackerId, bool blocked, float damage,
             platform::Vector2 position, const char* roomCall);
    void Die(Session& victim, Room& room, int killerId);
    void RemoveFighter(Session& session, Room& room);
    // Why a fighter's transformation request cannot be granted, if it cannot.
    static std::optional<std::string> NoTransformation(const Fighter& fighter, bool increase);
    void RunTimers();

    // The walkable lobby and the ranked queue (GameServerQueue.cpp).
    void ConnectOnLobby(Session& session);
    void QueueRanked(Session& session, int slot);
    void CancelRanked(Session& session);
    void RunRankedQueue();
    void StartRankedMatch(Session& first, Session& second);
    void ReadyToRankedMode(Session& session, Room& room);
    // The one left in a ranked match its opponent left is told so.
    void OnRankedMemberLeft(Room& room);
    Room& NewRoom(std::string name, int capacity);

    Room* RoomOf(const Session& session);
    Session* FighterOwner(Room& room, int networkId);
    std::string RoomRecord(const Room& room) const;
    std::vector<Session*> GroupOf(Room& room, const Session* except = nullptr);

    void Send(Session& session, const platform::net::Message& message);
    void SendCall(Session& session, uint32_t viewId, std::string method, Args args,
                  double timestamp = -1);
    void CreateFor(Session& session, const Fighter& fighter, platform::net::Ownership ownership);

    const Accounts& accounts_;
    EventLog& log_;
    GameServerOptions options_;
    ENetHost* host_ = nullptr;
    int port_ = 0;
    double now_ = 0;
    std::map<ENetPeer*, std::unique_ptr<Session>> sessions_;
    std::map<int, Room> rooms_;
    int nextRoomId_ = 1;
    uint32_t nextViewId_ = platform::net::kFirstCreatedViewId;
    int32_t nextPlayerId_ = 1;
    int badMessages_ = 0;
    // Why the call being handled is refused, when a handler has more to say than its name.
    std::string badReason_;
};

}  // namespace standin
