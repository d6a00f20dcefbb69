/*
 * Runs a match server over ENet: logins, rooms, fighters, damage and respawns. Start has to
 * succeed first; after that each Poll drains the network events, runs the timers and flushes the
 * replies. HandlePacket decodes a packet, checks it against the sender's session and routes it by
 * view id to the connection, room or fighter handler, where a false result counts as a bad
 * message. Sessions are keyed by peer and own their fighter, while rooms hold plain pointers to
 * sessions, so a session has to leave its room before it is erased. Clients report hits and moves,
 * but health, deaths and kills are kept here.
 */
#include "tools/standin/GameServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "protocol/InventoryElement.h"
#include "protocol/RemoteCalls.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"

namespace standin {

using namespace platform;
using net::Ownership;

namespace {

// Short names for the value types, so that a signature in the tables below reads like an argument
// list. Typed compares them by position.
constexpr NetType S = NetType::String, I = NetType::Int, B = NetType::Bool, F = NetType::Float,
                  V2 = NetType::Vector2;
// The attacker id that means a mob. The Death call accepts it without comparing it to the last
// attacker, and Die then looks for no killer and sends the mob's defeat message.
constexpr int kMobAttacker = -5;
// Bad disconnects a sender once it has more than this many bad messages inside kBadWindow: the
// sixteenth is still tolerated, the seventeenth is not.
constexpr size_t kBadLimit = 16;
constexpr double kBadWindow = 10;
// An outfit holds a piece or two of each of its few dozen item types.
constexpr size_t kMostOutfitPieces = 64;
// The room form's rules: a name of 4 to 12 characters, no password or one of 3 to 10, at least
// two players; Beginners rooms take accounts up to level 25.
constexpr size_t kRoomNameMin = 4, kRoomNameMax = 12;
constexpr size_t kRoomPasswordMin = 3, kRoomPasswordMax = 10;
constexpr int kFewestPlayers = 2;
constexpr int kBeginnersMode = 1;
constexpr int kBeginnersLevel = 25;

// Demands the exact count and the exact type at each position, with no conversion: {I, B} accepts
// an integer and a bool, but neither a lone integer nor the two swapped. Handlers call it before
// they read a value by index or by type, so those reads rely on it.
bool Typed(const NetArgs& args, std::initializer_list<NetType> types) {
    if (args.size() != types.size()) return false;
    size_t i = 0;
    for (NetType type : types)
        if (args[i++].Type() != type) return false;
    return true;
}

// The twenty-one values of a respawn request.
const std::initializer_list<NetType> kRespawnTypes = {S, S, S, I, S, I, S, S, I, I, I,
                                                      I, I, I, I, I, I, I, I, S, I};

// Positions in a fighter's creation values: its owned transformation levels and its level.
constexpr size_t kTransformationLevelsValue = 7;
// Both positions are zero-based indexes into the list that Spawn builds. Adding or removing an
// entry ahead of them there means changing them here too, or a later transformation would
// overwrite a neighbouring value.
constexpr size_t kTargetTransformationValue = 16;

// The levels a respawn request names (a JSON array of integers); none when it names none.
std::vector<int> ReadLevels(const std::string& text) {
    std::vector<int> levels;
    // With exceptions turned off, text that does not parse gives a discarded value instead of a
    // throw, so client text cannot unwind out of the message loop here.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return levels;
    for (const auto& level : parsed) {
        // One entry that is not an integer voids the whole list: [0, 2, "x"] gives no levels at
        // all, not 0 and 2. Spawn treats an empty result as a slot that has chosen nothing.
        if (!level.is_number_integer()) return {};
        levels.push_back(level.get<int>());
    }
    return levels;
}

// Who receives a relayed call: Copies is everyone in the group except the sender, Owner is the
// sender alone, All is both.
enum class To { Copies, All, Owner };
// One accepted call: the name a client sends, its exact signature, the name it is passed on under
// and who gets it. In the two quiet tables below the last two fields are not read; only the name
// and the types count there.
struct Relay {
    const char* name;
    std::initializer_list<NetType> types;
    const char* relayed;
    To to;
};

// The owner's fighter calls that are passed on unchanged under the receiving handler's name.
const Relay kRelays[] = {
    {rpc::PipeTeleport, {V2}, rpc::OnPipeTeleport, To::All},
    {rpc::ResetRotation, {B}, rpc::OnResetRotation, To::Copies},
    {rpc::OverrireTechniqueDirection, {I, I}, rpc::OnOverrideTechniqueDirection, To::Copies},
    {rpc::SyncRotation, {V2, F, I}, rpc::OnSyncRotation, To::Copies},
    {rpc::ForceDisposeHelper, {B}, rpc::OnForceDisposeHelper, To::Copies},
    {rpc::FinishTechniqueImmediatly, {B, I}, rpc::OnFinishTechniqueImmediatly, To::Copies},
    {rpc::SyncTeleportEffect, {I, B}, rpc::OnSyncTeleportEffect, To::Copies},
    {rpc::EnableCollider, {S}, rpc::OnEnableCollider, To::Copies},
    {rpc::DisableCollider, {I}, rpc::OnDisableCollider, To::Copies},
    {rpc::EnableLegacyCollider, {B}, rpc::OnEnableLegacyCollider, To::Copies},
    {rpc::SynchronizeAnimation, {S}, rpc::OnSynchronizeAnimation, To::Copies},
    {rpc::SyncAnimation, {S, I, B, S, I}, rpc::OnSyncAnimation, To::Copies},
    {rpc::CancelTechnique, {B}, rpc::OnCancelTechnique, To::Copies},
    {rpc::SyncTechnique, {I, I, V2, V2, I, I, I, F, S, I}, rpc::OnSyncTechnique, To::Copies},
    {rpc::StopTechnique, {}, rpc::OnStopTechnique, To::Copies},
    {rpc::Flip, {I}, rpc::OnFlipNetwork, To::Copies},
    {rpc::FlipRenderer, {I}, rpc::OnFlipRenderer, To::Copies},
    {rpc::SyncHealth, {F}, rpc::OnSyncHealth, To::Copies},
    {rpc::OnDead, {I}, rpc::OnDead, To::Copies},
    {rpc::EnableAura, {B}, rpc::EnableAura, To::Copies},
    {rpc::EnableAuraOnly, {B}, rpc::OnEnableAuraOnly, To::Copies},
    {rpc::EnableFloorFX, {B}, rpc::OnEnableFloorFX, To::Copies},
    {rpc::EnableDashAura, {B}, rpc::EnableDashAura, To::Copies},
    {rpc::TeleportToPosition, {V2}, rpc::TeleportToPos, To::Copies},
};

// Room calls the stand-in accepts and has nothing to answer to (tiles, gadgets, healers and the
// ranked rounds are not simulated).
const Relay kQuietRoomCalls[] = {
    {rpc::OnTileCollider, {S}, "", To::Copies},
    {rpc::OnMobDamage, {I, B, V2}, "", To::Copies},
    {rpc::NPCHealing, {I}, "", To::Copies},
    {rpc::OnIntroComplete, {B}, "", To::Copies},
    {rpc::OnExitRoundMessage, {B}, "", To::Copies},
    {rpc::OnUserDestroyed, {B}, "", To::Copies},
    {rpc::RequestScoreOnServer, {B}, "", To::Copies},
    {rpc::CheckForWinner, {B}, "", To::Copies},
    {rpc::OnGetGadget, {I, I}, "", To::Copies},
};

// Connection calls accepted without an answer: dimensions, guild announcements and developer keys
// are not simulated.
const Relay kQuietConnectionCalls[] = {
    {rpc::OnConnectToLobby, {I}, "", To::Copies},
    {rpc::ConnectOnAnotherDimension, {S, I}, "", To::Copies},
    {rpc::OnRequestFailResult, {B}, "", To::Copies},
    {rpc::OnPlayerJoinClan, {S}, "", To::Copies},
    {rpc::OnPlayerLeaveClan, {S}, "", To::Copies},
    {rpc::CreateMatchKey, {B}, "", To::Copies},
    {rpc::ConnectOnKey, {I}, "", To::Copies},
    {rpc::StartMatch, {I}, "", To::Copies},
};

// The table length is deduced, so tables of different sizes share this lookup. Names are compared
// by content, and the result points into the table itself, or is null when the call is not listed.
template <size_t N>
const Relay* FindRelay(const Relay (&table)[N], std::string_view name) {
    for (const Relay& relay : table)
        if (name == relay.name) return &relay;
    return nullptr;
}

// Both bounds are inclusive and count bytes. Only printable ASCII from space to tilde passes, so
// control characters and the bytes of multi-byte UTF-8 are refused. A minimum of 0 lets the empty
// text through.
bool ValidText(const std::string& text, size_t minimum, size_t maximum) {
    if (text.size() < minimum || text.size() > maximum) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// The map filter of a room list: "" or a JSON array of map ids.
bool ReadMapFilter(const std::string& text, std::vector<int>& maps, bool& any) {
    // An empty filter accepts every map and leaves the list alone. "[]" is different: it is a
    // valid filter that names no map, so the room list comes out empty. Anything else that is not
    // an array of integers returns false, possibly with part of the list already filled.
    any = text.empty();
    if (any) return true;
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return false;
    for (const auto& id : parsed) {
        if (!id.is_number_integer()) return false;
        maps.push_back(id.get<int>());
    }
    return true;
}

}  // namespace

GameServer::GameServer(const Accounts& accounts, EventLog& log, GameServerOptions options)
    : accounts_(accounts), log_(log), options_(options) {}

GameServer::~GameServer() {
    if (!host_) return;
    // The immediate form of disconnect notifies the peer without waiting for an acknowledgement,
    // since nothing will service the host afterwards. It has to happen while the host still
    // exists, because the peers live inside it.
    for (auto& [peer, session] : sessions_) enet_peer_disconnect_now(peer, net::kDisconnectNormal);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

bool GameServer::Start(int port) {
    // Sample data supplied through the options is used as it is; otherwise it is read from the
    // default directory. Rooms, fighters and companions all look things up in it, so the server
    // does not start without it.
    if (!options_.sample) {
        auto loaded = LoadSampleData(DefaultDataDir());
        if (!loaded) {
            log_.Write("cannot read the sample data: " + loaded.ErrorMessage());
            return false;
        }
        options_.sample = loaded.Value();
    }
    // A static local runs the initialisation once per process and remembers the outcome: a second
    // server reuses it, and a failure also fails every later Start.
    static const bool ready = enet_initialize() == 0;
    if (!ready) return false;
    ENetAddress address{};
    // Binding to the loopback address means that only clients on this machine can connect.
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    // Eight peers more than the player limit, so that a client who comes when the server is full
    // can still connect and be told so by HandleHello. With a limit of 20 the host has 28 places.
    // The two zeros leave the bandwidth unlimited.
    host_ = enet_host_create(&address, static_cast<size_t>(options_.maxPlayers) + 8,
                             net::kChannelCount, 0, 0);
    if (!host_) return false;
    host_->maximumPacketSize = net::kMaxMessageBytes;
    // Port 0 lets the system choose a free port, so the real one is read back from the socket
    // instead of trusting the argument.
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    return true;
}

// Sleeps until a datagram is waiting or the time is up. It reads nothing itself, so a Poll has to
// follow to handle what came.
void GameServer::WaitForIO(int milliseconds) {
    if (!host_ || milliseconds <= 0) return;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(milliseconds));
}

void GameServer::Poll(double now) {
    if (!host_) return;
    // The clock never runs backwards: after Poll(5.0), a Poll(4.9) still works at 5.0. Timeouts,
    // respawn times and message stamps are all taken from this value.
    now_ = std::max(now_, now);
    ENetEvent event;
    // A timeout of 0 makes each call return at once, so the loop drains what is already there and
    // ends when no event is left or the host reports an error.
    while (enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                HandleConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // RunTimers may have erased the session of a peer that still has packets on the
                // way; those are ignored. The packet belongs to the receiver of the event and is
                // destroyed in either case.
                auto it = sessions_.find(event.peer);
                if (it != sessions_.end()) {
                    HandlePacket(*it->second, {event.packet->data, event.packet->dataLength},
                                 event.channelID);
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                HandleDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Timers run after the events, so a login or a respawn request in this round is seen before
    // its deadline is judged. The flush then sends all replies now instead of at the next service
    // call.
    RunTimers();
    enet_host_flush(host_);
}

// The session exists before the login but is not welcomed, and until it is, HandlePacket accepts
// nothing but a HELLO. The connection time starts the handshake timeout that RunTimers checks.
void GameServer::HandleConnect(ENetPeer* peer) {
    auto session = std::make_unique<Session>();
    session->peer = peer;
    session->connectedAt = now_;
    sessions_[peer] = std::move(session);
}

void GameServer::HandleDisconnect(ENetPeer* peer) {
    auto it = sessions_.find(peer);
    // The session is already gone when RunTimers dropped the peer for a late handshake, and then
    // there is nothing to clean up.
    if (it == sessions_.end()) return;
    Session& session = *it->second;
    if (session.welcomed) {
        // Leaving comes before the erase, because the room's member list points at this session
        // and would otherwise be left dangling. No answer is sent, as the peer is gone. A session
        // that was never welcomed could not have entered a room.
        Leave(session, false);
        log_.Write("left: " + session.nickname + " disconnected");
    }
    sessions_.erase(it);
}

// Logs the dropped message with its bytes and counts it against the sender. One bad message costs
// nothing more; a burst of them ends the connection.
void GameServer::Bad(Session& session, std::string_view reason, std::span<const uint8_t> bytes) {
    ++badMessages_;
    std::string who = session.welcomed ? session.nickname : "a client before its login";
    log_.Write("dropped a bad message from " + who + ": " + std::string(reason) + " [" +
               net::HexDump(bytes) + "]");
    session.badTimes.push_back(now_);
    // Drops the entries that have aged out of the window. At time 25 the cut is at 15: an entry
    // from 14.9 goes, one from exactly 15 stays. Times are added in clock order, so looking at the
    // front is enough.
    while (!session.badTimes.empty() && session.badTimes.front() < now_ - kBadWindow)
        session.badTimes.pop_front();
    if (session.badTimes.size() > kBadLimit) {
        log_.Write("disconnected " + who + ": too many bad messages");
        // Clearing the list keeps the bad messages that still arrive before the disconnect from
        // asking for it again each time. The delayed form of disconnect lets the packets already
        // queued go out first.
        session.badTimes.clear();
        enet_peer_disconnect_later(session.peer, net::kDisconnectProtocolViolation);
    }
}

void GameServer::HandlePacket(Session& session, std::span<const uint8_t> bytes, uint8_t channel) {
    // The checks run from the general to the particular: readable, a kind that clients send, the
    // right channel, then the login state. The routing below can rely on all of them.
    auto decoded = net::Decode(bytes);
    if (!decoded) return Bad(session, decoded.ErrorMessage(), bytes);
    const net::Message& message = decoded.Value();
    net::Kind kind = net::KindOf(message);
    if (!net::SentByClient(kind)) return Bad(session, "a message only the server sends", bytes);
    if (net::ChannelOf(kind) != channel)
        return Bad(session, "a message on the wrong channel", bytes);
    if (auto* hello = std::get_if<net::Hello>(&message)) {
        if (session.welcomed) return Bad(session, "a second HELLO", bytes);
        return HandleHello(session, *hello);
    }
    if (!session.welcomed) return Bad(session, "a message before the login", bytes);
    if (auto* request = std::get_if<net::TimeRequest>(&message)) {
        // Echoes the client's own time beside the server's clock, which lets the client match the
        // reply to its request and compare the two clocks.
        Send(session, net::TimeReply{request->clientTime, now_});
        return;
    }
    if (auto* state = std::get_if<net::State>(&message)) {
        if (!HandleState(session, *state))
            Bad(session, "a state for a view it does not own", bytes);
        return;
    }
    // std::get throws when the message holds another type, so every other kind that clients may
    // send has to be dealt with above this line.
    const auto& call = std::get<net::Call>(message);
    bool handled = false;
    // The view id picks the handler. The connection view is open to every welcomed session, the
    // room's view only after the player has joined the group, and a fighter's view only to the
    // session that owns it.
    if (call.viewId == net::kConnectionViewId) {
        handled = HandleConnectionCall(session, call);
    } else if (Room* room = RoomOf(session);
               room && session.inGroup && call.viewId == room->viewId) {
        handled = HandleRoomCall(session, *room, call);
    } else if (session.fighter && call.viewId == session.fighter->viewId) {
        handled = HandleFighterCall(session, call);
    } else {
        return Bad(session, "call '" + call.method + "' to a view it may not use", bytes);
    }
    // A handler may leave a precise reason in badReason_; otherwise the text is built from the
    // method and the types it came with.
    if (!handled)
        Bad(session,
            !badReason_.empty() ? badReason_
                                : "call '" + call.method + "' " + DescribeTypes(call.args) +
                                      " that the view does not take",
            bytes);
    // Cleared after each call, or the next bad call would be logged with this one's reason.
    badReason_.clear();
}

// Runs every check before it changes the session, so a refused client stays unwelcomed and takes
// no seat.
void GameServer::HandleHello(Session& session, const net::Hello& hello) {
    auto refuse = [&](uint16_t code, const std::string& reason) {
        log_.Write("login refused (" + std::to_string(code) + "): " + reason);
        Send(session, net::Refuse{code, reason});
        // The delayed form of disconnect delivers the refusal just queued before the connection
        // closes; an immediate one could lose it.
        enet_peer_disconnect_later(session.peer, net::kDisconnectRefused);
    };
    if (hello.protocolVersion != net::kProtocolVersion)
        return refuse(net::kRefuseIncompatibleVersion, "protocol version not spoken");
    // Seven values: "1", nickname, score, "", 0, "Bearer " + token, guild name.
    const auto& v = hello.loginValues;
    if (!hello.password.empty() || !Typed(v, {S, S, I, S, I, S, S}))
        return refuse(net::kRefuseApprovalDenied, "login values not accepted");
    const std::string& authorization = v[5].String();
    constexpr std::string_view kBearer = "Bearer ";
    std::optional<Account> account;
    // rfind limited to position 0 is a prefix test. Without the prefix no lookup is made, the
    // account stays empty and the login is refused as unknown.
    if (authorization.rfind(kBearer, 0) == 0)
        account = accounts_.FindByToken(authorization.substr(kBearer.size()));
    if (!account) return refuse(net::kRefuseApprovalDenied, "unknown account");
    // One game session per account: a second one would play beside the first under its name.
    if (std::any_of(sessions_.begin(), sessions_.end(), [&](const auto& s) {
            return s.second->welcomed && s.second->accountId == account->userId;
        }))
        return refuse(net::kRefuseApprovalDenied,
                      "account " + account->nickname + " is in a game session already");
    // Only completed logins take a seat, and this session is not yet among them: with a limit of
    // 2, the third login finds 2 counted and is refused.
    size_t welcomed = std::count_if(sessions_.begin(), sessions_.end(),
                                    [](const auto& s) { return s.second->welcomed; });
    if (welcomed >= static_cast<size_t>(options_.maxPlayers))
        return refuse(net::kRefuseServerFull, "server full");
    session.welcomed = true;
    session.accountId = account->userId;
    session.playerId = nextPlayerId_++;
    // The account's name, not the one the client claims.
    session.nickname = account->nickname;
    // A guild name that is too long or not plain text is replaced by an empty one and does not
    // refuse the login, as nothing here depends on it.
    session.guild = ValidText(v[6].String(), 0, 32) ? v[6].String() : "";
    session.level = account->level;
    Send(session, net::Welcome{net::kProtocolVersion, 0, now_, session.playerId});
    SendCall(session, net::kConnectionViewId, rpc::ConectadoComSucesso, {int32_t{1}});
    log_.Write("login: " + session.nickname);
}

// False means a malformed or unknown call and is counted against the client. A request that is
// well formed but cannot be granted, such as a full room, is answered or logged and returns true.
bool GameServer::HandleConnectionCall(Session& session, const net::Call& call) {
    const std::string& m = call.method;
    const NetArgs& a = call.args;
    if (m == rpc::OpenServerList || m == rpc::PrivateServerList || m == rpc::BetServerList) {
        if (!Typed(a, {S})) return false;
        std::vector<int> maps;
        bool anyMap = false;
        if (!ReadMapFilter(a[0].String(), maps, anyMap)) return false;
        std::string list = "[";
        // Ranked rooms and the lobby are left out, since JoinRefusal would turn away anyone who
        // picked them. Open and protected rooms go to separate lists, chosen by whether the room
        // has a password.
        for (const auto& [id, room] : rooms_) {
            if (room.ranked || room.lobby) continue;
            bool wanted = m == rpc::OpenServerList      ? room.password.empty()
                          : m == rpc::PrivateServerList ? !room.password.empty()
                                                        : false;  // no betting rooms
            if (!anyMap && std::find(maps.begin(), maps.end(), room.mapId) == maps.end())
                wanted = false;
            if (!wanted) continue;
            // The text starts as "[", which has length 1, so a comma is written only once a record
            // is already in it.
            if (list.size() > 1) list += ",";
            list += RoomRecord(room);
        }
        SendCall(session, net::kConnectionViewId, rpc::ServerList, {list + "]"});
        return true;
    }
    if (m == rpc::CreateRoom) {
        if (!Typed(a, {S, S, I, I, B, B, B, B, I, I})) return false;
        CreateRoom(session, a);
        return true;
    }
    if (m == rpc::ConnectRoom) {
        if (!Typed(a, {I, S})) return false;
        auto it = rooms_.find(a[0].Int());
        // An unknown id and a room that refuses entry take the same path: the reason is sent back
        // as an error text and the player stays where it was.
        std::string refusal =
            it == rooms_.end() ? "room not found" : JoinRefusal(session, it->second, a[1].String());
        if (!refusal.empty()) {
            log_.Write("join refused: " + session.nickname + ", " + refusal);
            SendCall(session, net::kConnectionViewId, rpc::Error, {refusal});
            return true;
        }
        JoinRoom(session, it->second);
        return true;
    }
    if (m == rpc::ConnectFirstRoom) {
        if (!Typed(a, {I})) return false;
        for (auto& [id, room] : rooms_) {
            // The empty password makes JoinRefusal turn down protected rooms too, so this finds
            // the first open room with a place left. Returning right after the join matters: it
            // may close the player's old room and so change the container this loop walks.
            if (JoinRefusal(session, room, "").empty()) {
                JoinRoom(session, room);
                return true;
            }
        }
        SendCall(session, net::kConnectionViewId, rpc::Error, {"no open room"});
        return true;
    }
    if (m == rpc::ConnectOnLobby) {
        if (!Typed(a, {I})) return false;
        ConnectOnLobby(session);
        return true;
    }
    if (m == rpc::RequestRankedMatch) {
        if (!Typed(a, {I})) return false;
        QueueRanked(session, a[0].Int());
        return true;
    }
    if (m == rpc::JoinPlayerToGroup) {
        if (!Typed(a, {I})) return false;
        Room* room = RoomOf(session);
        // The player has to have entered a room and not yet be in its group. A second join would
        // create the room and its fighters on the client once more.
        if (!room || session.inGroup) return false;
        JoinGroup(session, *room);
        return true;
    }
    if (m == rpc::AbandonarPartida) {
        if (!Typed(a, {I})) return false;
        // The callback is sent even if the player was in no room.
        Leave(session, true);
        return true;
    }
    // Requests the server answers exactly once each, in order.
    if (m == rpc::SyncInventory && Typed(a, {I})) {
        SendCall(session, net::kConnectionViewId, rpc::OnSyncInventory, {int32_t{1}});
        return true;
    }
    if (m == rpc::CheckForGameplayItems && Typed(a, {B})) {
        SendCall(session, net::kConnectionViewId, rpc::OnCheckForGameplayItems, {true});
        return true;
    }
    if (m == rpc::SyncScore && Typed(a, {B})) {
        SendCall(session, net::kConnectionViewId, rpc::OnSyncScore, {true});
        return true;
    }
    if (m == rpc::OnCancelRankedMatch && Typed(a, {B})) {
        CancelRanked(session);
        SendCall(session, net::kConnectionViewId, rpc::OnCancelRankedMatch, {true});
        return true;
    }
    if (m == rpc::GetServerInfos && Typed(a, {I})) {
        SendCall(session, net::kConnectionViewId, rpc::GetServerInfos,
                 {static_cast<int32_t>(sessions_.size()), static_cast<int32_t>(rooms_.size())});
        return true;
    }
    // Known calls with nothing to answer are accepted in silence, but a wrong signature is still
    // counted as bad.
    if (const Relay* quiet = FindRelay(kQuietConnectionCalls, m)) return Typed(a, quiet->types);
    return false;
}

// HandlePacket has already made sure that the session is in this room's group, so the branches
// only check the values and the fighter's state. Those that need a fighter test for it themselves.
bool GameServer::HandleRoomCall(Session& session, Room& room, const net::Call& call) {
    const std::string& m = call.method;
    const NetArgs& a = call.args;
    if (m == rpc::RespawPlayer) {
        if (!Typed(a, kRespawnTypes)) return false;
        // Upgrades, outfit, techniques and transformations go to every client as they came.
        for (size_t json : {1, 4, 6, 7}) {
            // The signature check above makes all four of these positions strings, so String() is
            // valid here. Each must hold a JSON array, because other clients will parse the same
            // text.
            auto parsed = nlohmann::json::parse(a[json].String(), nullptr, false);
            if (parsed.is_discarded() || !parsed.is_array()) return false;
        }
        // Every client configures each piece of the outfit, so it must read as one, as the
        // clients read it, and be of a size an outfit has.
        auto outfit = ReadInventoryElements(a[4].String(), "the outfit");
        if (!outfit) {
            // The reason goes through badReason_ because the return value can only say that the
            // call was bad; HandlePacket logs it and clears it.
            badReason_ = "a respawn whose outfit does not read (" + outfit.ErrorMessage() + ")";
            return false;
        }
        if (outfit.Value().size() > kMostOutfitPieces) {
            badReason_ = "a respawn whose outfit has " + std::to_string(outfit.Value().size()) +
                         " pieces, more than " + std::to_string(kMostOutfitPieces);
            return false;
        }
        // A fighter stays in place until RunTimers removes it after the respawn delay. A request
        // before that is refused without being counted as bad, and the session keeps having one
        // fighter at most.
        if (session.fighter) {
            log_.Write("respawn refused: " + session.nickname + " still has a fighter");
            return true;
        }
        Spawn(session, room, a);
        return true;
    }
    if (m == rpc::NetworkMeleeDamage) {
        if (!Typed(a, {I, B, V2})) return false;
        // The victim reports who hit it and whether it blocked, but the amount comes from the
        // server's options. With a melee damage of 10 and a blocked factor of 0.5, a blocked blow
        // takes 5.
        float damage = options_.meleeDamage * (a[1].Bool() ? options_.blockedFactor : 1.0f);
        Hit(session, room, a[0].Int(), a[1].Bool(), damage, a[2].Vec2(), rpc::OnNetworkMeleeDamage);
        return true;
    }
    if (m == rpc::NetworkTechniqueDamage) {
        if (!Typed(a, {I, B, V2, I})) return false;
        int type = a[3].Int();
        // The type is used as an index into the three technique damages, so the range is checked
        // before the read.
        if (type < 0 || type > 2) return false;
        float damage =
            options_.techniqueDamage[type] * (a[1].Bool() ? options_.blockedFactor : 1.0f);
        Hit(session, room, a[0].Int(), a[1].Bool(), damage, a[2].Vec2(),
            rpc::OnNetworkTechniqueDamage);
        return true;
    }
    if (m == rpc::Death) {
        if (!Typed(a, {I})) return false;
        // The victim names its killer; only the opponent who last hit it, or a mob, is believed.
        if (session.fighter && session.fighter->alive) {
            // A fighter that Hit has already brought down is not alive any more, so the victim's
            // own report of the same death changes nothing and the kill is counted once. A killer
            // that does not match is replaced by 0, and the death itself still takes place.
            int killer = a[0].Int();
            if (killer != kMobAttacker && killer != session.fighter->lastAttacker) killer = 0;
            Die(session, room, killer);
        }
        return true;
    }
    if (m == rpc::RequestExplosionAtPosition) {
        if (!Typed(a, {V2})) return false;
        // The sender is left out, as it is the one that asked for the explosion. The call keeps
        // the sender's stamp, capped by SendCall.
        for (Session* member : GroupOf(room, &session))
            SendCall(*member, room.viewId, rpc::OnRequestExplosionAtPosition, {a[0]},
                     call.timestamp);
        return true;
    }
    if (m == rpc::UpdateChat) {
        // A chat line has 1 to 200 bytes. Unlike the explosion it also goes back to its sender,
        // and it carries the sender's fighter view id, or 0 when there is no fighter.
        if (!Typed(a, {S}) || a[0].String().empty() || a[0].String().size() > 200) return false;
        int32_t id = session.fighter ? static_cast<int32_t>(session.fighter->viewId) : 0;
        for (Session* member : GroupOf(room))
            SendCall(*member, room.viewId, rpc::UpdateChat,
                     {session.nickname, session.nickname, "", a[0], int32_t{0}, id, int32_t{0}});
        return true;
    }
    if (m == rpc::ReadyToRankedMode) {
        if (!Typed(a, {B})) return false;
        ReadyToRankedMode(session, room);
        return true;
    }
    if (const Relay* quiet = FindRelay(kQuietRoomCalls, m)) return Typed(a, quiet->types);
    return false;
}

bool GameServer::HandleFighterCall(Session& session, const net::Call& call) {
    // Used below without a null check: Spawn makes a fighter only for a room member, and Leave
    // removes the fighter before the session forgets its room. A change to either has to keep that
    // true.
    Room* room = RoomOf(session);
    Fighter& fighter = *session.fighter;
    const NetArgs& a = call.args;
    // Sends a call on the fighter's view to the chosen part of the group, with the time stamp of
    // the call being handled, so receivers see when the owner acted and not when the server passed
    // it on.
    auto send = [&](To to, const char* name, NetArgs args) {
        for (Session* member : GroupOf(*room)) {
            bool owner = member == &session;
            if ((to == To::Copies && owner) || (to == To::Owner && !owner)) continue;
            SendCall(*member, fighter.viewId, name, args, call.timestamp);
        }
    };
    // Plain relays come first; the calls further down need a decision or change the fighter's
    // state. A listed call with the wrong types is bad at once and does not reach those branches.
    if (const Relay* relay = FindRelay(kRelays, call.method)) {
        if (!Typed(a, relay->types)) return false;
        send(relay->to, relay->relayed, a);
        // The moves a fight is made of.
        if (call.method == rpc::SyncTechnique)
            log_.Write("cast: " + session.nickname + " technique " + std::to_string(a[0].Int()) +
                       " facing " + (a[6].Int() < 0 ? "left" : "right"));
        else if (call.method == rpc::EnableCollider)
            log_.Write("melee: " + session.nickname + " strikes " +
                       (ValidText(a[0].String(), 1, 32) ? a[0].String() : "(not plain text)"));
        return true;
    }
    const std::string& m = call.method;
    if (m == rpc::UseItem && Typed(a, {I})) {
        // No items are held in a match here: the amount left is 0.
        send(To::Owner, rpc::OnUseInventoryItem, {a[0], int32_t{0}});
        return true;
    }
    if (m == rpc::UpdateTransformation && Typed(a, {B})) {
        const bool increase = a[0].Bool();
        // A refusal is not answered: the client gives its fighter back when no answer comes.
        if (auto refused = NoTransformation(fighter, increase)) {
            log_.Write("transformation refused: " + session.nickname + ", " + *refused);
            return true;
        }
        // NoTransformation has just ruled out a step past either end, so the position is still a
        // valid index. With levels 0, 1 and 3 and position 1, an increase gives position 2 and
        // level 3. The clients are sent the position, while the creation values take the level.
        fighter.transformationPosition += increase ? 1 : -1;
        const int level =
            fighter.transformationLevels[static_cast<size_t>(fighter.transformationPosition)];
        // Who comes later creates the fighter at its level.
        fighter.initialValues[kTargetTransformationValue] = int32_t{level};
        log_.Write("transformation: " + session.nickname + " to level " + std::to_string(level));
        send(To::All, rpc::OnRequestTransformation,
             {int32_t{fighter.transformationPosition}, "[]"});
        return true;
    }
    if (m == rpc::RequestPropertyTransformation && Typed(a, {I})) {
        // Two reasons lead here: the room was created without direct transformations, or the
        // number is negative. Either way the player keeps its form and only the log tells.
        if (!room->reverseTransformation || a[0].Int() < 0) {
            log_.Write("direct transformation refused: " + session.nickname +
                       (room->reverseTransformation ? ", no such transformation"
                                                    : ", the room does not allow them"));
            return true;
        }
        // The owner and the copies get the same values under different method names, so this takes
        // two sends and not one to everybody.
        send(To::Owner, rpc::RequestPropertyTransformationOnClient, {a[0], "[]"});
        send(To::Copies, rpc::OnRequestPropertyTransformation, {a[0], "[]"});
        return true;
    }
    if (m == rpc::ResetPropertyTransformation && Typed(a, {B})) {
        send(To::All, rpc::OnResetPropertyTransformation, {"[]"});
        return true;
    }
    if (m == rpc::RequestStand && Typed(a, {I})) {
        std::string refusal;
        // A standId of -1 means that no companion is out. A fighter has one at a time, so a second
        // request is refused until the first is dismissed.
        if (fighter.standId != -1)
            refusal = "a stand is already out";
        else if (!options_.sample->IsCompanion(a[0].Int()))
            refusal = "no companion has id " + std::to_string(a[0].Int());
        if (!refusal.empty()) {
            log_.Write("stand refused: " + session.nickname + ", " + refusal);
            return true;
        }
        // Kept on the fighter so that JoinGroup can show the companion to players who come later.
        fighter.standId = a[0].Int();
        log_.Write("stand: " + session.nickname + " calls companion " +
                   std::to_string(fighter.standId));
        send(To::Copies, rpc::OnRequestStand, a);
        return true;
    }
    if (m == rpc::DisposeStand && Typed(a, {B})) {
        // Dismissing a companion that is not out is accepted and changes nothing, so a repeated
        // request is not counted as bad.
        if (fighter.standId == -1) return true;
        fighter.standId = -1;
        log_.Write("stand: " + session.nickname + " dismisses the companion");
        send(To::Copies, rpc::OnDisposeStand, a);
        return true;
    }
    if (m == rpc::SetStandPos && Typed(a, {V2})) {
        // A position that arrives after the companion was dismissed is accepted but not relayed,
        // as the copies no longer have one to move.
        if (fighter.standId != -1) send(To::Copies, rpc::OnSetStandPos, a);
        return true;
    }
    return false;
}

// Gives the reason a change is refused, or nothing when it is allowed. With three levels the
// positions are 0 to 2: an increase is refused at 2 and a decrease at 0. The caller relies on this
// to keep its index in range.
std::optional<std::string> GameServer::NoTransformation(const Fighter& fighter, bool increase) {
    const int owned = static_cast<int>(fighter.transformationLevels.size());
    if (!fighter.alive) return "the fighter is down";
    if (owned < 2) return "the fighter owns no level to change to";
    if (increase && fighter.transformationPosition >= owned - 1)
        return std::string("the fighter is at its last level");
    if (!increase && fighter.transformationPosition <= 0)
        return std::string("the fighter is in its base form");
    return std::nullopt;
}

// False means that the state is for a view the session does not own, or that its values are not
// two vectors; HandlePacket then counts it as bad.
bool GameServer::HandleState(Session& session, const net::State& state) {
    if (!session.fighter || state.viewId != session.fighter->viewId) return false;
    if (!Typed(state.values, {NetType::Vector3, NetType::Vector3})) return false;
    // The latest position is stored as well as relayed, so that CreateFor places the fighter where
    // it is now for someone who joins later. The second vector is only passed on.
    session.fighter->position = state.values[0].Vec3();
    Room* room = RoomOf(session);
    if (!room) return true;
    // A stamp ahead of the server's clock is brought back to it: at time 50, a state stamped 52 is
    // relayed as 50 and one stamped 49.8 is left alone.
    net::State relayed{state.viewId, std::min(state.timestamp, now_), state.values};
    for (Session* member : GroupOf(*room, &session)) Send(*member, relayed);
    return true;
}

void GameServer::CreateRoom(Session& session, const NetArgs& a) {
    // Name, password, map id, players, teams, ignore attributes, direct transformation, gadgets,
    // game mode, map variant.
    const auto& maps = options_.sample->mapCapacities;
    auto map = maps.find(a[2].Int());
    const int variant = a[9].Int();
    // The map is tested first, so its variant list is not touched when the map is unknown. The
    // capacity check further down reads the same entry and depends on standing after this one in
    // the chain: for capacities {8, 4}, variant 1 allows 2 to 4 players.
    const bool knownVariant =
        map != maps.end() && variant >= 0 && variant < static_cast<int>(map->second.size());
    std::string refusal;
    if (!ValidText(a[0].String(), kRoomNameMin, kRoomNameMax))
        refusal = "a room name is 4 to 12 plain characters";
    else if (!a[1].String().empty() &&
             !ValidText(a[1].String(), kRoomPasswordMin, kRoomPasswordMax))
        refusal = "a room password is 3 to 10 plain characters, or none";
    else if (a[8].Int() < 0 || a[8].Int() > 4)
        refusal = "unknown game mode";
    else if (!knownVariant)
        refusal = "unknown map";
    else if (a[3].Int() < kFewestPlayers || a[3].Int() > map->second[variant])
        refusal = "this map holds 2 to " + std::to_string(map->second[variant]) + " players";
    else if (a[8].Int() == kBeginnersMode && session.level > kBeginnersLevel)
        refusal = "Beginners rooms are for levels up to 25";
    else if (static_cast<int>(rooms_.size()) >= options_.maxRooms)
        refusal = "too many rooms";
    // The first rule broken is the one reported. No id has been taken yet, so a refused request
    // uses up none.
    if (!refusal.empty()) {
        log_.Write("room refused: " + session.nickname + ", " + refusal);
        SendCall(session, net::kConnectionViewId, rpc::Error, {refusal});
        return;
    }
    Room room;
    room.id = nextRoomId_++;
    // Rooms and fighters draw their view ids from the same counter, which is what lets
    // HandlePacket tell them apart by id alone.
    room.viewId = nextViewId_++;
    room.name = a[0].String();
    room.password = a[1].String();
    room.mapId = a[2].Int();
    room.capacity = a[3].Int();
    room.teamMode = a[4].Bool();
    room.ignoreAttributes = a[5].Bool();
    room.reverseTransformation = a[6].Bool();
    room.useGadgets = a[7].Bool();
    room.gameMode = a[8].Int();
    room.mapVariation = a[9].Int();
    // std::move is only a cast, so room.id can still be read as the key. After the assignment the
    // local has given up its strings, and the code below uses the stored room instead.
    Room& created = rooms_[room.id] = std::move(room);
    log_.Write("room created: " + std::to_string(created.id) + " \"" + created.name + "\" by " +
               session.nickname + (created.password.empty() ? "" : " (with a password)"));
    // The creator goes straight in without JoinRefusal, so it is not asked for the password it has
    // just set.
    JoinRoom(session, created);
}

void GameServer::JoinRoom(Session& session, Room& room) {
    // Joining the room one is already in does nothing. Without this test Leave would take out the
    // last member and close the room before the player was put back into it.
    if (session.roomId == room.id) return;
    // A player who enters a room of its own choosing waits in the ranked queue no more.
    CancelRanked(session);
    // A player is in one room at a time. Leaving may close the old room, but not the new one, as
    // the player is not yet among its members.
    Leave(session, false);
    session.roomId = room.id;
    room.members.push_back(&session);
    // Taken after the insertion, so the first player has index 0. The spawn points repeat every
    // five players: x runs -4, -2, 0, 2, 4, and the sixth player is back at -4.
    int index = static_cast<int>(room.members.size()) - 1;
    Vector2 spawn{-4.0f + 2.0f * static_cast<float>(index % 5), 1.0f};
    // The record is built once the player is in the member list, so its player count includes the
    // newcomer.
    SendCall(session, net::kConnectionViewId, rpc::Vesk_ConnectedToRoom,
             {RoomRecord(room), room.ranked, room.lobby, spawn});
    log_.Write("joined: " + session.nickname + " entered room " + std::to_string(room.id));
}

// An empty result means that the player may enter. Otherwise the text is what the client is shown,
// and the first rule that fails decides it.
std::string GameServer::JoinRefusal(const Session& session, const Room& room,
                                    const std::string& password) const {
    // The walkable lobby and ranked rooms are entered only through their own calls.
    if (room.ranked || room.lobby) return "room not found";
    // An exact comparison in both directions: an open room also refuses a player who sends a
    // password.
    if (room.password != password) return "wrong password";
    if (static_cast<int>(room.members.size()) >= room.capacity) return "room is full";
    if (room.gameMode == kBeginnersMode && session.level > kBeginnersLevel)
        return "Beginners rooms are for levels up to 25";
    return "";
}

// Second step of entering: JoinRoom makes the player a member, and this makes it part of the group
// that room calls are sent to.
void GameServer::JoinGroup(Session& session, Room& room) {
    session.inGroup = true;
    // The room's view is created on the client first, because later room calls are addressed to
    // that view id.
    Send(session, net::Create{room.viewId, Ownership::Copy, "Room", now_, {}, {int32_t{room.id}}});
    SendCall(session, net::kConnectionViewId, rpc::Vesk_PlayerJoinedGroup,
             {int32_t{0}, int32_t{0}, "[]"});
    // The newcomer is shown the fighters already there. The others need nothing about the newcomer
    // yet; they get its fighter when it spawns.
    for (Session* member : GroupOf(room, &session)) {
        if (!member->fighter) continue;
        // The creation goes out before the calls below, which are addressed to the view it makes.
        CreateFor(session, *member->fighter, Ownership::Copy);
        // Those spawns were completed before this player came: its copies learn it now, or they
        // would stay faded and off their team's layer.
        if (member->fighter->alive)
            SendCall(session, member->fighter->viewId, rpc::OnSpawnComplete, {true});
        // Its level came with the creation; the stand beside it does not.
        if (member->fighter->standId != -1)
            SendCall(session, member->fighter->viewId, rpc::OnRequestStand,
                     {int32_t{member->fighter->standId}});
    }
    log_.Write("joined group: " + session.nickname + " in room " + std::to_string(room.id));
}

// Safe to call without a room: it then only resets the fields and, if asked, answers. JoinRoom and
// the disconnect use it without an answer, AbandonarPartida with one.
void GameServer::Leave(Session& session, bool answer) {
    Room* room = RoomOf(session);
    if (room) {
        // Has to come first. RemoveFighter reaches its receivers through the member list, so the
        // leaving player is still told that its own fighter is gone.
        RemoveFighter(session, *room);
        std::erase(room->members, &session);
        log_.Write("left: " + session.nickname + " left room " + std::to_string(room->id));
        // Closing the room destroys it, so the pointer is not used after the erase; the id is
        // logged before that.
        if (room->members.empty()) {
            log_.Write("room closed: " + std::to_string(room->id));
            rooms_.erase(room->id);
        } else if (room->ranked) {
            OnRankedMemberLeft(*room);
        }
    }
    session.roomId = 0;
    session.inGroup = false;
    if (answer)
        SendCall(session, net::kConnectionViewId, rpc::AbandonarPartidaCallback, {int32_t{0}});
}

// Builds a fighter from a respawn request that HandleRoomCall has already checked, stores it in
// the session, then creates it on every client in the group.
void GameServer::Spawn(Session& session, Room& room, const NetArgs& r) {
    auto fighter = std::make_unique<Fighter>();
    fighter->viewId = nextViewId_++;
    // The place in the member list as it stands now. It gives the spawn point, the layer and, in
    // team mode, the side: 0 is T1, 1 is T2, 2 is T1 again. Without teams everyone is "NT".
    auto index =
        std::find(room.members.begin(), room.members.end(), &session) - room.members.begin();
    std::string team = !room.teamMode ? "NT" : (index % 2 == 0 ? "T1" : "T2");
    fighter->position = Vector3{-4.0f + 2.0f * static_cast<float>(index % 5), 1.0f, 0.0f};
    // The creation values, from the respawn request in their own order.
    fighter->initialValues = {
        session.nickname,  // user name
        session.playerId,  // network id
        team,
        r[1],                         // upgrades
        static_cast<int32_t>(index),  // renderer layer
        r[4],                         // outfit
        r[6],                         // techniques
        r[7],                         // transformations
        r[8], r[9],
        r[10],  // idle, charge, run
        r[11], r[12],
        "",                                            // unused
        options_.sample->BaseAttributes(r[15].Int()),  // base attributes
        // The race's factors; the spent points (r[2]) are not added to them here.
        nlohmann::json::parse(options_.sample->BaseAttributes(r[15].Int()))["attributeData"].dump(),
        int32_t{0},  // target transformation
        r[15], r[16],
        r[17],       // race, alignment, vocation
        r[0],        // slot name
        int32_t{0},  // privilege
        r[18],       // transformation id
        session.guild,
        r[20],  // unused
    };
    // The stand-in's world sells no transformation items: a slot that has chosen no levels (the
    // base form alone) gets every level of its race's line, in order.
    std::vector<int> levels = ReadLevels(r[7].String());
    // A race with four levels gives 0, 1, 2, 3. If the sample data has none for the race, the base
    // level 0 is put in, so the list is never empty and the front() below is valid.
    if (levels.empty() || levels == std::vector<int>{0}) {
        levels.clear();
        for (int level = 0; level < options_.sample->TransformationLevels(r[15].Int()); ++level)
            levels.push_back(level);
        if (levels.empty()) levels.push_back(0);
    }
    fighter->transformationLevels = levels;
    // Replaces the text that came with the request, so that the levels the clients see are the
    // ones NoTransformation decides by.
    fighter->initialValues[kTransformationLevelsValue] = nlohmann::json(levels).dump();
    fighter->initialValues[kTargetTransformationValue] = int32_t{levels.front()};
    // From here on the session owns the fighter and the local pointer is empty, so the code below
    // goes through the session.
    session.fighter = std::move(fighter);
    for (Session* member : GroupOf(room))
        CreateFor(*member, *session.fighter,
                  member == &session ? Ownership::Owner : Ownership::Copy);
    // Sent in a second pass, so for each client the creation is queued ahead of this call to the
    // new view.
    for (Session* member : GroupOf(room))
        SendCall(*member, session.fighter->viewId, rpc::OnSpawnComplete, {true});
    log_.Write("fighter created: " + session.nickname + " as " +
               std::to_string(session.fighter->viewId) + " in room " + std::to_string(room.id));
}

// The victim's client reports the hit; the server checks that both fighters are live opponents,
// takes the damage off and tells the group. A refused hit is logged but not counted as a bad
// message.
void GameServer::Hit(Session& victim, Room& room, int attackerId, bool blocked, float damage,
                     Vector2 position, const char* roomCall) {
    // Only returns a member that has a fighter, so the checks below may read the attacker's
    // fighter once the pointer is known not to be null.
    Session* attacker = FighterOwner(room, attackerId);
    Fighter* target = victim.fighter.get();
    // Wrapping one side in a string_view compares the characters; two plain char pointers would
    // compare addresses.
    std::string what = std::string(
        roomCall == std::string_view(rpc::OnNetworkMeleeDamage) ? "melee" : "technique");
    if (!target || !target->alive || !attacker || attacker == &victim ||
        !attacker->fighter->alive) {
        log_.Write("hit refused: " + victim.nickname + " reported a " + what + " hit by " +
                   std::to_string(attackerId) + " that is not a live opponent");
        return;
    }
    // Team mates pass through each other's blows and shots on every client.
    const std::string& team = target->initialValues[2].String();
    if (room.teamMode && team != "NT" && team == attacker->fighter->initialValues[2].String()) {
        log_.Write("hit refused: " + victim.nickname + " reported a " + what + " hit by " +
                   attacker->nickname + ", a team mate");
        return;
    }
    log_.Write("hit reported: " + victim.nickname + " by " + attacker->nickname + " (" + what +
               (blocked ? ", blocked)" : ")"));
    // Health stops at zero: 10 left and 25 damage gives 0, not -15. The full damage is still what
    // the clients are sent.
    target->health = std::max(0.0f, target->health - damage);
    // Remembered so that a later Death call can name only this opponent as its killer.
    target->lastAttacker = attackerId;
    // The victim gets the damage on its fighter's view with the attacker's id; then the whole
    // group, victim included, gets the hit on the room's view.
    SendCall(victim, target->viewId, rpc::OnDamage, {damage, int32_t{attackerId}});
    for (Session* member : GroupOf(room))
        SendCall(*member, room.viewId, roomCall, {damage, position, false});
    char line[160];
    // A line too long for the buffer is cut and still terminated, so a long nickname can lose the
    // end of the log line but cannot overrun it.
    std::snprintf(line, sizeof line, "damage sent: %g to %s, health %g", damage,
                  victim.nickname.c_str(), target->health);
    log_.Write(line);
    // The death comes after the damage calls, so clients hear of the last blow before the defeat.
    if (target->health <= 0) Die(victim, room, attackerId);
}

// Both callers make sure that the victim has a living fighter, so it is used without a check and
// each fighter dies once.
void GameServer::Die(Session& victim, Room& room, int killerId) {
    Fighter& fighter = *victim.fighter;
    fighter.alive = false;
    fighter.health = 0;
    // The fighter stays in place, down, until RunTimers finds this time reached and removes it.
    fighter.respawnAt = now_ + options_.respawnDelay;
    // The killer is null for a mob, for an id that nobody in the group has, and for one whose
    // fighter is gone. The victim itself is ruled out next, so nobody earns a kill by their own
    // death.
    Session* killer = killerId == kMobAttacker ? nullptr : FighterOwner(room, killerId);
    if (killer == &victim) killer = nullptr;
    for (Session* member : GroupOf(room)) {
        if (killer) {
            SendCall(*member, room.viewId, rpc::UpdateLogPVP,
                     {killer->nickname, int32_t{killerId}, int32_t{0}, victim.nickname, int32_t{0},
                      "NT", "NT"});
        } else {
            SendCall(*member, room.viewId,
                     killerId == kMobAttacker ? rpc::Log_OnDefeatByMob : rpc::Log_OnDefeatHimself,
                     {victim.nickname, int32_t{0}});
        }
    }
    if (killer) {
        // The fighter is there because FighterOwner only returns members that have one. The group
        // is sent the new total and not the increase, so a player who missed earlier calls still
        // shows the right number.
        ++killer->fighter->kills;
        for (Session* member : GroupOf(room))
            SendCall(*member, killer->fighter->viewId, rpc::OnDefeatOpponent,
                     {int32_t{killer->fighter->kills}});
    }
    log_.Write("death: " + victim.nickname +
               (killer ? " defeated by " + killer->nickname : std::string(" defeated")));
}

void GameServer::RemoveFighter(Session& session, Room& room) {
    if (!session.fighter) return;
    // The view id is read from the fighter, so the messages go out before it is released. The
    // owner gets one as well.
    for (Session* member : GroupOf(room))
        Send(*member, net::Destroy{session.fighter->viewId, now_});
    session.fighter.reset();
}

void GameServer::RunTimers() {
    RunRankedQueue();
    // Late peers are only collected here: erasing one from the map inside the loop would
    // invalidate the iterator the loop stands on.
    std::vector<ENetPeer*> late;
    for (auto& [peer, session] : sessions_) {
        if (!session->welcomed && now_ - session->connectedAt > options_.handshakeTimeout) {
            late.push_back(peer);
            continue;
        }
        Fighter* fighter = session->fighter.get();
        Room* room = RoomOf(*session);
        // Offers the respawn once, because the fighter is removed here and the condition then
        // fails. Removing it is also what lets the next respawn request through.
        if (fighter && room && !fighter->alive && now_ >= fighter->respawnAt) {
            RemoveFighter(*session, *room);
            SendCall(*session, room->viewId, rpc::SetRespawEnabled, {"[]"});
            log_.Write("respawn offered: " + session->nickname);
        }
    }
    for (ENetPeer* peer : late) {
        enet_peer_disconnect(peer, net::kDisconnectHandshakeTimeout);
        // The session goes at once, without waiting for the peer to confirm. HandleDisconnect
        // copes with the missing entry, and no room can point at a session that never logged in.
        sessions_.erase(peer);
    }
}

// Rooms are looked up by id each time and not kept as pointers, so a session whose room is gone
// gets null instead of a stale address.
GameServer::Room* GameServer::RoomOf(const Session& session) {
    auto it = rooms_.find(session.roomId);
    return it == rooms_.end() ? nullptr : &it->second;
}

// Matches the player id, not the view id. A fighter that is down still counts, so Hit tests for
// that itself and Die can credit a player who has fallen in the meantime.
GameServer::Session* GameServer::FighterOwner(Room& room, int networkId) {
    for (Session* member : room.members)
        if (member->inGroup && member->fighter && member->playerId == networkId) return member;
    return nullptr;
}

// Members who have entered the room but not joined the group are left out, as they have not been
// sent its view yet. The exception, if given, is usually the sender.
std::vector<GameServer::Session*> GameServer::GroupOf(Room& room, const Session* except) {
    std::vector<Session*> group;
    for (Session* member : room.members)
        if (member->inGroup && member != except) group.push_back(member);
    return group;
}

std::string GameServer::RoomRecord(const Room& room) const {
    // Passwords stay on the server: a protected room says so with "HP", and "P" stays empty.
    nlohmann::json record = {{"N", room.name},
                             {"P", ""},
                             {"HP", !room.password.empty()},
                             {"M", room.mapId},
                             {"ID", room.id},
                             {"MP", room.capacity},
                             {"CP", static_cast<int>(room.members.size())},
                             {"IA", room.ignoreAttributes},
                             {"R", room.reverseTransformation},
                             {"TM", room.teamMode},
                             {"GM", room.gameMode},
                             {"UG", room.useGadgets},
                             {"MV", room.mapVariation}};
    // dump throws on text that is not valid UTF-8. Names set through CreateRoom have passed
    // ValidText and are plain ASCII, so they meet that condition.
    return record.dump();
}

void GameServer::Send(Session& session, const net::Message& message) {
    auto bytes = net::Encode(message);
    // A message that cannot be encoded is logged and skipped; the connection goes on without it.
    if (!bytes) {
        log_.Write("not sent to " + session.nickname + ": " + bytes.ErrorMessage());
        return;
    }
    // The channel follows from the kind, by the same rule that HandlePacket applies to what comes
    // in. States go unsequenced, so one may be lost or overtaken by the next; everything else is
    // reliable and ordered within its channel.
    uint8_t channel = net::ChannelOf(net::KindOf(message));
    auto flags =
        channel == net::kStateChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
    // ENet copies the bytes into the packet with these flags, so the encoded buffer may go out of
    // scope on return.
    ENetPacket* packet = enet_packet_create(bytes.Value().data(), bytes.Value().size(), flags);
    // A peer that is already disconnecting refuses the packet, which stays ours to free.
    if (enet_peer_send(session.peer, channel, packet) < 0) enet_packet_destroy(packet);
}

// A negative timestamp stands for the current time. With the clock at 100, a stamp of 98.5 is kept
// and one of 103 becomes 100.
void GameServer::SendCall(Session& session, uint32_t viewId, std::string method, NetArgs args,
                          double timestamp) {
    // A relayed call keeps its sender's stamp, but never one later than the server's clock.
    double stamp = timestamp < 0 ? now_ : std::min(timestamp, now_);
    Send(session, net::Call{viewId, std::move(method), stamp, std::move(args)});
}

// Reads the fighter as it is now, so a late joiner gets its latest position and the level that a
// transformation has written into its values.
void GameServer::CreateFor(Session& session, const Fighter& fighter, Ownership ownership) {
    Send(session, net::Create{fighter.viewId, ownership, "Player", now_, fighter.position,
                              fighter.initialValues});
}

}  // namespace standin
