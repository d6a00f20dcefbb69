#pragma once

// Room net: the game-server transport (typed values, wire codec, sessions and network views),
// HTTP and links.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace platform {

class NetworkView;

// Codes of the failed-to-connect callback.
namespace NetConnectError {
inline constexpr int kAlreadyConnected = -1;
inline constexpr int kConnectionFailed = 14;
inline constexpr int kIncompatibleVersion = 64;
inline constexpr int kTimeout = 70;
inline constexpr int kServerFull = 71;
inline constexpr int kApprovalDenied = 81;
}  // namespace NetConnectError

// Reasons of the disconnected callback.
namespace NetDisconnectReason {
inline constexpr int kLost = 0;
inline constexpr int kDisconnected = 1;
inline constexpr int kRedirecting = 2;
}  // namespace NetDisconnectReason

struct NetworkSettings {
    // Seconds from Connect to reaching the server, the look-up of a host name included.
    double connectTimeout = 10;
    double handshakeTimeout = 5;   // seconds from reaching it to its answer
    double disconnectTimeout = 3;  // seconds a requested disconnect may take
    double timeSyncInterval = 5;
    double stateSendRate = 10;  // states of owned objects per second
    // ENet's time-out of a silent peer, in milliseconds.
    uint32_t peerTimeoutMinimumMs = 5000;
    uint32_t peerTimeoutMaximumMs = 30000;
    // Objects the server may have created and not yet destroyed at once: a match holds a room,
    // at most 16 fighters and its mobs. Creations beyond it are refused.
    int maxCreatedObjects = 256;
    // More bad messages than this within the window end the session.
    int badMessageLimit = 16;
    double badMessageWindow = 10;
    // Resolves a host name to a numeric IPv4 address, or "" when it does not resolve. Runs on a
    // worker thread, never on the main loop. Empty: the system's resolver.
    std::function<std::string(const std::string& hostName)> lookUpHost;
};

// The client end of the game-server connection (docs/protocol.md), polled by the engine every
// tick. Every callback and every server call is delivered from Poll, on the main loop, in the
// order it arrived; none runs inside the call that caused it. Messages wait while a scene load is
// pending, so that what the server creates lands in the scene being loaded.
class GameNetwork : public System {
public:
    // Connecting covers the look-up of a host name and reaching the server; Handshaking waits for
    // the answer to the login.
    enum class Status { Disconnected, Connecting, Handshaking, Connected, Disconnecting };

    GameNetwork();
    ~GameNetwork() override;
    GameNetwork(const GameNetwork&) = delete;
    GameNetwork& operator=(const GameNetwork&) = delete;

    // The running engine's network, made on first use.
    static GameNetwork& Instance();
    // The running engine's network when it exists; none while the engine winds down.
    static GameNetwork* Current();

    NetworkSettings settings;

    // Starts a session. The login values are held only until the handshake has sent them and are
    // never logged. The outcome is Connected() or ConnectFailed(code). A host name is looked up
    // off the main loop, within the connect time-out; a numeric address needs no look-up.
    void Connect(const std::string& address, int port, const std::string& password,
                 NetArgs loginValues);
    // Ends the session; Disconnected(1) follows.
    void Disconnect();

    Status GetStatus() const { return status_; }
    bool IsConnected() const { return status_ == Status::Connected; }
    // The estimated server clock now, in seconds; 0 before the first session's welcome.
    double ServerTime() const;
    // The clock (seconds, never going back) that the connection keeps its time-outs, the server's
    // time and the state rate by: the wall clock unless set. Tests drive it with game time, next
    // to a loopback server on the same clock, so that no outcome depends on the machine's speed.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The id the server gave this client's player in its welcome: set from the Connected callback
    // on, -1 again from the Disconnected callback on (and while no session is open).
    int LocalPlayerId() const { return localPlayerId_; }

    // Sends a call of a view to the server. False (logged, nothing sent) when not connected or
    // when the call breaks a limit of the format.
    bool Send(uint32_t viewId, std::string_view method, NetArgs args);

    // Which local templates the server's template name makes, for the owner and for copies. A name
    // without a registration uses the template of that same name for both.
    void RegisterPrefab(std::string name, std::string ownerTemplate, std::string copyTemplate);

    NetworkView* FindView(uint32_t viewId) const;

    Event<>& Connected() { return connected_; }
    Event<int>& ConnectFailed() { return connectFailed_; }
    Event<int>& Disconnected() { return disconnected_; }

    void Poll() override;
    void WaitForIO(int milliseconds) override;

private:
    friend class NetworkView;

    struct Inbound {
        enum class What { Message, Connected, ConnectFailed, Disconnected } what = What::Message;
        int code = 0;
        net::DecodedMessage message;
        std::vector<uint8_t> bytes;  // for the log line if the message proves bad
    };
    struct Prefab {
        std::string ownerTemplate;
        std::string copyTemplate;
    };
    struct HostLookUp;

    double Clock() const;

    bool EnsureHost();
    bool StartPeer(uint32_t host, int port);
    void FinishLookUp();
    void HandleEvent(ENetEvent& event);
    void HandlePacket(std::span<const uint8_t> bytes, uint8_t channel);
    void OnWelcome(const net::Welcome& welcome);
    void CheckTimers();
    void SendStates();
    void Dispatch();
    void DispatchCall(net::Call& call, std::span<const uint8_t> bytes);
    void DispatchCreate(const net::Create& create, std::span<const uint8_t> bytes);
    void DispatchDestroy(const net::Destroy& destroy, std::span<const uint8_t> bytes);
    // Objects of this session's creations still there.
    int CreatedObjects() const;
    void DispatchState(net::State& state, std::span<const uint8_t> bytes);
    bool SendMessage(const net::Message& message);
    // Sends what sendBuffer_ holds.
    bool SendEncoded(net::Kind kind);
    // The queue's next slot (made room for), and an event queued in it.
    Inbound& Reserve();
    void Push(Inbound::What what, int code);
    void Bad(std::string_view reason, std::span<const uint8_t> bytes);
    void Fail(int code);
    void EndSession(int reason);
    void ResetPeer();
    void DropQueuedMessages();
    void RemoveSessionObjects();

    bool RegisterView(NetworkView* view, uint32_t id);
    void ReleaseView(NetworkView* view);
    NetworkView* LiveView(uint32_t id);

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    Status status_ = Status::Disconnected;
    double statusSince_ = 0;
    int pendingDisconnectReason_ = NetDisconnectReason::kDisconnected;
    std::string password_;
    NetArgs loginValues_;
    std::shared_ptr<HostLookUp> lookUp_;  // the pending look-up of the host name, if any
    uint32_t offeredCapabilities_ = 0;
    int localPlayerId_ = -1;

    std::function<double()> clock_;
    bool timeKnown_ = false;
    double serverTimeOffset_ = 0;
    double nextTimeSync_ = 0;
    double nextStateSend_ = 0;
    // Client times of the time requests not yet answered, oldest first.
    std::deque<double> pendingTimeRequests_;
    std::deque<double> badMessageTimes_;

    // What arrived and waits for delivery, oldest first: a ring whose slots keep their storage,
    // so that a match's steady traffic is queued and delivered without allocating.
    std::vector<Inbound> inbound_;
    size_t inboundHead_ = 0;
    size_t inboundCount_ = 0;
    Inbound delivering_;
    NetCall deliveredCall_;
    // What is sent, written into storage kept from one message to the next.
    std::vector<uint8_t> sendBuffer_;
    net::Call outgoingCall_;
    net::State outgoingState_;
    std::vector<uint32_t> ownedViews_;
    bool dispatching_ = false;
    std::unordered_map<uint32_t, Handle<NetworkView>> views_;
    std::unordered_set<uint32_t> retired_;
    // Creations refused this session for the limit on created objects.
    int refusedCreations_ = 0;
    std::map<std::string, Prefab, std::less<>> prefabs_;

    Event<> connected_;
    Event<int> connectFailed_;
    Event<int> disconnected_;
};

}  // namespace platform
