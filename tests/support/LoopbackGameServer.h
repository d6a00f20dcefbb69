#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetValue.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace testing_support {

// A game server on 127.0.0.1 with an ephemeral port, speaking docs/protocol.md, for tests. It is
// an engine system: the engine services its socket every tick, next to the client's, so a test
// drives both with Tick and RunUntil (or a test polls it itself, next to several engines). It
// records what arrives and sends what the test scripts. The plain senders address the last
// client welcomed; the room senders address the clients of one room by their number (0 for the
// first welcomed): objects created for all, each with its owner, calls relayed to the others, and
// the owners' states forwarded to the others, with losses, duplicates and reordering on request.
class LoopbackGameServer : public platform::System {
public:
    struct Hello {
        uint16_t protocolVersion = 0;
        uint32_t capabilities = 0;
        std::string password;
        platform::NetArgs loginValues;
    };
    struct Call {
        uint32_t viewId = 0;
        std::string method;
        platform::NetArgs args;
        double timestamp = 0;
        // The sender's number, in welcome order.
        int client = -1;
    };
    // What happens to the owners' states on their way to the other clients, by their count:
    // every dropEvery-th is lost, every duplicateEvery-th goes twice, and every reorderEvery-th
    // is held back and goes after the next one. 0 turns a fault off.
    struct StateFaults {
        int dropEvery = 0;
        int duplicateEvery = 0;
        int reorderEvery = 0;
    };
    static constexpr int kNoClient = -1;
    using CallScript = std::function<void(LoopbackGameServer&, const Call&)>;

    static constexpr const char* kAddress = "127.0.0.1";

    LoopbackGameServer();
    ~LoopbackGameServer() override;
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    int Port() const { return port_; }
    // The server clock (seconds), as it stamps messages.
    double Now() const;
    // Runs the server clock on `clock` (seconds, never going back) instead of the wall clock, its
    // zero set anew; for a test that drives the clients' and the server's time by game time.
    void SetClock(std::function<double()> clock);
    // Moves the server clock's zero: another server, another clock.
    void ShiftClock(double seconds) { epoch_ -= seconds; }

    // How the next logins are answered.
    void AcceptLogins() {
        refuseCode_.reset();
        answerLogins_ = true;
    }
    void RefuseLogins(uint16_t code, std::string reason = "") {
        refuseCode_ = code;
        refuseReason_ = std::move(reason);
        answerLogins_ = true;
    }
    void IgnoreLogins() { answerLogins_ = false; }
    // Seconds a connected peer has to send its HELLO before it is disconnected with data 5.
    void SetHelloTimeout(double seconds) { helloTimeout_ = seconds; }
    void WelcomeWithVersion(uint16_t version) { welcomeVersion_ = version; }
    // The player id the next welcomes carry (the client's own network id).
    void WelcomeWithPlayerId(int32_t id) { welcomePlayerId_ = id; }
    int32_t WelcomePlayerId() const { return welcomePlayerId_; }
    // Welcomes with these flags whatever the HELLO offered (a faulty server).
    void WelcomeWithCapabilities(uint32_t flags) { welcomeCapabilities_ = flags; }
    // Runs right after each welcome (the game's greeting call goes here).
    void OnWelcome(std::function<void(LoopbackGameServer&)> script) {
        onWelcome_ = std::move(script);
    }
    // Runs after a call of that name has been recorded.
    void OnCall(std::string method, CallScript script) {
        scripts_[std::move(method)] = std::move(script);
    }

    // What arrived.
    const std::vector<Hello>& Hellos() const { return hellos_; }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsNamed(std::string_view method) const;
    size_t CountCalls(std::string_view method) const { return CallsNamed(method).size(); }
    const std::vector<platform::net::State>& States() const { return states_; }
    int TimeRequests() const { return timeRequests_; }
    // Messages from the client that broke the format.
    int BadMessages() const { return badMessages_; }
    bool HasClient() const { return client_ != nullptr; }
    // How the last client left: its disconnect data (0 for a time-out), none while none left.
    std::optional<uint32_t> LastDisconnectData() const { return lastDisconnectData_; }
    void ClearRecords();

    // Sending to the client; each stamps the server clock unless told otherwise.
    void SendCall(uint32_t viewId, std::string method, platform::NetArgs args);
    void SendCreate(uint32_t viewId, platform::net::Ownership ownership, std::string templateName,
                    platform::NetArgs initialValues, platform::Vector3 position = {});
    void SendDestroy(uint32_t viewId);
    void SendState(uint32_t viewId, platform::NetArgs values, std::optional<double> timestamp = {});
    // Bytes as they are, on a channel: for malformed input.
    void SendRaw(const std::vector<uint8_t>& bytes,
                 uint8_t channel = platform::net::kReliableChannel);
    // A reliable packet of `size` bytes on channel 0, past this server's own limit (a faulty
    // server): the first bytes are a CALL to view 1, the rest filler.
    void SendOversized(size_t size);
    // ENet's time-out of a silent client, in milliseconds, for the clients that connect next.
    void SetPeerTimeout(uint32_t minimumMs, uint32_t maximumMs) {
        peerTimeout_ = {minimumMs, maximumMs};
    }
    // Ends the client's session with that disconnect data.
    void Disconnect(uint32_t data = platform::net::kDisconnectNormal);
    // Forgets the client without a word: it sees the connection as lost once it times out.
    void Drop();

    // The room: every client welcomed and still connected, by number.
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    bool HasClient(int client) const;
    // Creates an object on every client: from the owner's template on `owner` and as a copy on
    // the others (kNoClient: the server drives it, a copy everywhere).
    void CreateForAll(uint32_t viewId, int owner, std::string templateName,
                      platform::NetArgs initialValues, platform::Vector3 position = {});
    void SendCallTo(int client, uint32_t viewId, std::string method, platform::NetArgs args,
                    std::optional<double> timestamp = {});
    // To every client but `except`.
    void SendCallToAll(uint32_t viewId, std::string method, platform::NetArgs args,
                       int except = kNoClient, std::optional<double> timestamp = {});
    void SendStateTo(int client, uint32_t viewId, platform::NetArgs values,
                     std::optional<double> timestamp = {});
    // Relays a client's call on its view to the other clients under `relayedAs`, with its
    // arguments and the sender's timestamp (never later than the server clock); with
    // `toSenderToo` the sender gets it as well.
    void Relay(std::string method, std::string relayedAs, bool toSenderToo = false);
    // Owners' states are forwarded to the other clients (on by default).
    void ForwardStates(bool forward) { forwardStates_ = forward; }
    void SetStateFaults(StateFaults faults) { faults_ = faults; }
    // States forwarded so far, each copy counted; the lost ones are not.
    int ForwardedStates() const { return forwarded_; }
    int DroppedStates() const { return dropped_; }
    // Bytes of the states the clients sent, as they were on the wire.
    size_t StateBytes() const { return stateBytes_; }
    std::vector<platform::net::State> StatesFrom(int client) const;

    void Poll() override;
    void WaitForIO(int milliseconds) override;

private:
    void Send(const platform::net::Message& message);
    void SendTo(int client, const platform::net::Message& message);
    int ClientOf(ENetPeer* peer) const;
    void Forward(int from, const platform::net::State& state);
    void HandlePacket(ENetPeer* peer, const std::vector<uint8_t>& bytes, uint8_t channel);

    ENetHost* host_ = nullptr;
    ENetPeer* client_ = nullptr;
    int port_ = 0;
    std::function<double()> clock_;
    double epoch_ = 0;

    bool answerLogins_ = true;
    std::optional<uint16_t> refuseCode_;
    std::string refuseReason_;
    uint16_t welcomeVersion_ = platform::net::kProtocolVersion;
    std::optional<uint32_t> welcomeCapabilities_;
    int32_t welcomePlayerId_ = 1;
    std::optional<std::pair<uint32_t, uint32_t>> peerTimeout_;
    double helloTimeout_ = 5;
    struct PeerState {
        double connectedAt = 0;
        bool greeted = false;  // its HELLO arrived (answered or not)
        bool welcomed = false;
    };
    std::map<ENetPeer*, PeerState> peers_;
    std::function<void(LoopbackGameServer&)> onWelcome_;
    std::map<std::string, CallScript, std::less<>> scripts_;

    std::vector<ENetPeer*> clients_;
    std::map<uint32_t, int> owners_;
    bool forwardStates_ = true;
    StateFaults faults_;
    int stateCount_ = 0;
    int forwarded_ = 0;
    int dropped_ = 0;
    size_t stateBytes_ = 0;
    std::optional<std::pair<int, platform::net::State>> heldBack_;

    std::vector<Hello> hellos_;
    std::vector<Call> calls_;
    std::vector<platform::net::State> states_;
    std::vector<int> stateSenders_;
    int timeRequests_ = 0;
    int badMessages_ = 0;
    std::optional<uint32_t> lastDisconnectData_;
};

// A bare ENet peer on loopback that sends bytes as they are and records what comes back, for the
// server's side of the protocol.
class LoopbackRawPeer : public platform::System {
public:
    explicit LoopbackRawPeer(int port);
    ~LoopbackRawPeer() override;
    LoopbackRawPeer(const LoopbackRawPeer&) = delete;
    LoopbackRawPeer& operator=(const LoopbackRawPeer&) = delete;

    bool Connected() const { return connected_; }
    void Send(const std::vector<uint8_t>& bytes, uint8_t channel = platform::net::kReliableChannel);
    // What the server sent, decoded; a message that does not decode is left out.
    const std::vector<platform::net::Message>& Received() const { return received_; }
    // The data of the server's disconnect, none while connected.
    std::optional<uint32_t> DisconnectData() const { return disconnectData_; }

    void Poll() override;
    void WaitForIO(int milliseconds) override;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::vector<platform::net::Message> received_;
    std::optional<uint32_t> disconnectData_;
};

}  // namespace testing_support
