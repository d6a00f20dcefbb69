/*
 * Runs the two ends of a loopback network session over ENet: a scripted game server and a bare
 * peer that sends raw bytes. All arriving traffic enters through Poll, which passes each server
 * packet to HandlePacket; there it is decoded, checked, recorded and, for states and scripted
 * calls, sent on or answered. The server's outgoing messages meet in Send and SendRaw, which
 * address whatever client_ points to, so code that targets another peer swaps that pointer for the
 * length of the send. A HELLO has to be accepted before a peer's other messages count, and
 * acceptance is what puts the peer in clients_, whose positions are the client numbers. Nothing
 * here runs on its own thread, so time-outs and arrivals are noticed only when Poll is called.
 */
#include "tests/support/LoopbackGameServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"

namespace testing_support {

using namespace platform;

namespace {

// The zero of a steady clock is arbitrary, so this value means something only as a difference;
// epoch_ supplies the other half.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LoopbackGameServer::LoopbackGameServer() {
    // The static runs the library start once per process, and later servers reuse its result.
    static const bool ready = enet_initialize() == 0;
    if (!ready) {
        std::fprintf(stderr, "loopback game server: the network library did not start\n");
        std::abort();
    }
    ENetAddress address{};
    enet_address_set_host_ip(&address, kAddress);
    address.port = 0;  // ephemeral
    // Room for four peers, with the two zeros leaving bandwidth unlimited in both directions.
    host_ = enet_host_create(&address, 4, net::kChannelCount, 0, 0);
    if (!host_) {
        std::fprintf(stderr, "loopback game server: cannot bind %s\n", kAddress);
        std::abort();
    }
    host_->maximumPacketSize = net::kMaxMessageBytes;
    ENetAddress bound{};
    // Port 0 let the system choose, so the real number has to be read back from the bound socket
    // before a client can be told where to connect.
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    // Made inside a test's engine, it keeps that engine's game time, as the engine's network
    // clock does (EngineTest): timeouts and stamps on both sides move with the frames.
    if (Engine* engine = Engine::Current()) clock_ = [engine] { return engine->Time(); };
    // A clock that is clearly not the client's.
    epoch_ = (clock_ ? clock_() : SteadySeconds()) - 500.0;
}

// Says goodbye to each peer slot still in use, so that clients see a normal disconnect at once
// instead of waiting for a time-out. The peers live inside the host, so this must come before the
// host is destroyed.
LoopbackGameServer::~LoopbackGameServer() {
    if (host_) {
        for (size_t i = 0; i < host_->peerCount; ++i) {
            ENetPeer* peer = &host_->peers[i];
            if (peer->state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_disconnect_now(peer, net::kDisconnectNormal);
        }
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

// The clock must be callable, since it is read here at once. Server time restarts at 500: a clock
// reading 20 gives an epoch of -480, and Now returns 20 + 480 = 500.
void LoopbackGameServer::SetClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    epoch_ = clock_() - 500.0;
}

double LoopbackGameServer::Now() const {
    return (clock_ ? clock_() : SteadySeconds()) - epoch_;
}

std::vector<LoopbackGameServer::Call> LoopbackGameServer::CallsNamed(
    std::string_view method) const {
    std::vector<Call> out;
    for (const auto& call : calls_)
        if (call.method == method) out.push_back(call);
    return out;
}

// states_ and stateSenders_ are matched by index in StatesFrom, so they must be emptied together.
// The forwarding counters, the state byte total and the last disconnect data are kept.
void LoopbackGameServer::ClearRecords() {
    hellos_.clear();
    calls_.clear();
    states_.clear();
    stateSenders_.clear();
    timeRequests_ = 0;
    badMessages_ = 0;
}

// Does nothing without a current client. A message that cannot be encoded is a mistake in the test
// itself, so it aborts rather than leaving the test to wait for something that was not sent.
void LoopbackGameServer::Send(const net::Message& message) {
    if (!client_) return;
    auto bytes = net::Encode(message);
    if (!bytes) {
        std::fprintf(stderr, "loopback game server: cannot encode: %s\n",
                     bytes.ErrorMessage().c_str());
        std::abort();
    }
    SendRaw(bytes.Value(), net::ChannelOf(net::KindOf(message)));
}

void LoopbackGameServer::SendRaw(const std::vector<uint8_t>& bytes, uint8_t channel) {
    if (!client_) return;
    // States may be lost or overtaken on the way, as a newer one replaces them; the other channels
    // carry messages that must arrive, in order.
    auto flags =
        channel == net::kStateChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    enet_peer_send(client_, channel, packet);
    // Sends now instead of at the next Poll, so a client polled right after this can already see
    // the packet.
    enet_host_flush(host_);
}

void LoopbackGameServer::SendOversized(size_t size) {
    if (!client_) return;
    std::vector<uint8_t> bytes = net::Encode(net::Call{1, "Oversized", Now(), {}}).Value();
    bytes.resize(size, 0);
    // ENet refuses to send a packet larger than the host's own limit, so the limit is raised for
    // this one send. It is put back because it also bounds what this host accepts.
    size_t limit = host_->maximumPacketSize;
    host_->maximumPacketSize = size;
    SendRaw(bytes);
    host_->maximumPacketSize = limit;
}

void LoopbackGameServer::SendCall(uint32_t viewId, std::string method, NetArgs args) {
    Send(net::Call{viewId, std::move(method), Now(), std::move(args)});
}

void LoopbackGameServer::SendCreate(uint32_t viewId, net::Ownership ownership,
                                    std::string templateName, NetArgs initialValues,
                                    Vector3 position) {
    Send(net::Create{viewId, ownership, std::move(templateName), Now(), position,
                     std::move(initialValues)});
}

void LoopbackGameServer::SendDestroy(uint32_t viewId) {
    Send(net::Destroy{viewId, Now()});
}

void LoopbackGameServer::SendState(uint32_t viewId, NetArgs values,
                                   std::optional<double> timestamp) {
    Send(net::State{viewId, timestamp.value_or(Now()), std::move(values)});
}

// ---- the room -----------------------------------------------------------------------------------

bool LoopbackGameServer::HasClient(int client) const {
    return client >= 0 && client < ClientCount();
}

// A number is a position in clients_, so when a client leaves, the later ones move down: of
// clients 0, 1 and 2, losing 0 turns the other two into 0 and 1. Numbers already stored in
// recorded calls and states do not change.
int LoopbackGameServer::ClientOf(ENetPeer* peer) const {
    for (int i = 0; i < ClientCount(); ++i)
        if (clients_[i] == peer) return i;
    return kNoClient;
}

// Points client_ at the target for one Send and then restores it, so the plain senders go on
// addressing the last client welcomed. An unknown number sends nothing.
void LoopbackGameServer::SendTo(int client, const net::Message& message) {
    if (!HasClient(client)) return;
    ENetPeer* previous = client_;
    client_ = clients_[client];
    Send(message);
    client_ = previous;
}

void LoopbackGameServer::CreateForAll(uint32_t viewId, int owner, std::string templateName,
                                      NetArgs initialValues, Vector3 position) {
    // The name and values are copied for each client rather than moved, since the next round of
    // the loop needs them again. With kNoClient as owner no index matches, so each client gets a
    // copy.
    owners_[viewId] = owner;
    for (int i = 0; i < ClientCount(); ++i)
        SendTo(i, net::Create{viewId, i == owner ? net::Ownership::Owner : net::Ownership::Copy,
                              templateName, Now(), position, initialValues});
}

void LoopbackGameServer::SendCallTo(int client, uint32_t viewId, std::string method, NetArgs args,
                                    std::optional<double> timestamp) {
    SendTo(client,
           net::Call{viewId, std::move(method), timestamp.value_or(Now()), std::move(args)});
}

// The default `except` matches no index and so leaves nobody out. Without a timestamp each send
// reads the clock itself; pass one when all clients must see the same stamp.
void LoopbackGameServer::SendCallToAll(uint32_t viewId, std::string method, NetArgs args,
                                       int except, std::optional<double> timestamp) {
    for (int i = 0; i < ClientCount(); ++i)
        if (i != except) SendCallTo(i, viewId, method, args, timestamp);
}

void LoopbackGameServer::SendStateTo(int client, uint32_t viewId, NetArgs values,
                                     std::optional<double> timestamp) {
    SendTo(client, net::State{viewId, timestamp.value_or(Now()), std::move(values)});
}

// Registers through OnCall, so it replaces a script already set for that method, and a later
// OnCall replaces it in turn.
void LoopbackGameServer::Relay(std::string method, std::string relayedAs, bool toSenderToo) {
    OnCall(std::move(method), [relayedAs, toSenderToo](LoopbackGameServer& s, const Call& call) {
        // A call stamped 510 when the server reads 505 goes out as 505, while one stamped 503
        // keeps its 503. The stamp is taken once, so all receivers get the same.
        double stamp = std::min(call.timestamp, s.Now());
        s.SendCallToAll(call.viewId, relayedAs, call.args, toSenderToo ? kNoClient : call.client,
                        stamp);
    });
}

std::vector<net::State> LoopbackGameServer::StatesFrom(int client) const {
    std::vector<net::State> out;
    for (size_t i = 0; i < states_.size(); ++i)
        if (stateSenders_[i] == client) out.push_back(states_[i]);
    return out;
}

// Applies the faults by one count shared by all senders. Loss is decided first, so with dropEvery
// 2 and duplicateEvery 4 the fourth state is lost, not doubled. The state was already recorded by
// HandlePacket, so States still lists those lost here.
void LoopbackGameServer::Forward(int from, const net::State& received) {
    if (!forwardStates_) return;
    net::State state = received;
    state.timestamp = std::min(state.timestamp, Now());
    ++stateCount_;
    if (faults_.dropEvery > 0 && stateCount_ % faults_.dropEvery == 0) {
        ++dropped_;
        return;
    }
    auto deliver = [this](int sender, const net::State& s, int times) {
        for (int i = 0; i < ClientCount(); ++i) {
            if (i == sender) continue;
            for (int n = 0; n < times; ++n) {
                SendTo(i, s);
                ++forwarded_;
            }
        }
    };
    int times = faults_.duplicateEvery > 0 && stateCount_ % faults_.duplicateEvery == 0 ? 2 : 1;
    // Only one state is held at a time. With reorderEvery 3 the order becomes 1, 2, 4, 3, 5; with
    // 1 it becomes 2, 1, 4, 3, because a state arriving while another is held passes through.
    if (faults_.reorderEvery > 0 && stateCount_ % faults_.reorderEvery == 0 && !heldBack_) {
        heldBack_ = std::make_pair(from, state);
        return;
    }
    deliver(from, state, times);
    // The held state goes out after the newer one, and once only, even if its own count was also
    // due for doubling. A state that is dropped does not release it; it waits for the next one
    // delivered.
    if (heldBack_) {
        auto held = std::move(*heldBack_);
        heldBack_.reset();
        deliver(held.first, held.second, 1);
    }
}

// Only starts the ending: the client stays in the room until Poll receives the disconnect event.
void LoopbackGameServer::Disconnect(uint32_t data) {
    if (!client_) return;
    // "Later" lets what was sent before arrive first; a plain disconnect drops it.
    enet_peer_disconnect_later(client_, data);
    enet_host_flush(host_);
}

// A reset raises no event on this side, so the disconnect branch of Poll will not run for this
// peer and the room has to be updated here. LastDisconnectData stays as it was.
void LoopbackGameServer::Drop() {
    if (!client_) return;
    std::erase(clients_, client_);
    enet_peer_reset(client_);
    client_ = nullptr;
}

void LoopbackGameServer::Poll() {
    ENetEvent event;
    // A wait of 0 takes what has already arrived and returns, so a tick does not block here.
    while (enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // ENet reuses peer slots, so the same pointer can stand for a new connection;
                // assigning a fresh record clears the greeted and welcomed marks of the old one.
                peers_[event.peer] = PeerState{Now()};
                if (peerTimeout_)
                    enet_peer_timeout(event.peer, 0, peerTimeout_->first, peerTimeout_->second);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // The bytes are copied out so that the packet can be freed before HandlePacket
                // runs test scripts.
                std::vector<uint8_t> bytes(event.packet->data,
                                           event.packet->data + event.packet->dataLength);
                uint8_t channel = event.channelID;
                enet_packet_destroy(event.packet);
                HandlePacket(event.peer, bytes, channel);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                if (event.peer == client_) client_ = nullptr;
                std::erase(clients_, event.peer);
                peers_.erase(event.peer);
                lastDisconnectData_ = event.data;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // A peer that never says HELLO is let go.
    for (auto it = peers_.begin(); it != peers_.end();) {
        // With a time-out of 5, a peer connected at 500 is let go once the clock passes 505. A
        // HELLO that is ignored still counts as greeted, so IgnoreLogins does not lead to this
        // disconnect.
        if (!it->second.greeted && Now() - it->second.connectedAt > helloTimeout_) {
            enet_peer_disconnect(it->first, net::kDisconnectHandshakeTimeout);
            // The disconnect completes later; removing the record now keeps the next Poll from
            // asking for it again.
            it = peers_.erase(it);
        } else {
            ++it;
        }
    }
    enet_host_flush(host_);
}

void LoopbackGameServer::WaitForIO(int milliseconds) {
    // Also keeps a negative number from turning into a huge unsigned wait. The wait reads nothing;
    // Poll does that.
    if (milliseconds <= 0) return;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(milliseconds));
}

// Checks in order: the bytes decode, the kind is one a client sends and came on its own channel,
// and the peer has been welcomed unless this is its HELLO. A failure at any of these steps adds
// one to badMessages_ and the message is otherwise ignored.
void LoopbackGameServer::HandlePacket(ENetPeer* peer, const std::vector<uint8_t>& bytes,
                                      uint8_t channel) {
    auto decoded = net::Decode(bytes);
    if (!decoded) {
        ++badMessages_;
        return;
    }
    net::Message& message = decoded.Value();
    net::Kind kind = net::KindOf(message);
    if (!net::SentByClient(kind) || net::ChannelOf(kind) != channel) {
        ++badMessages_;
        return;
    }
    PeerState& state = peers_[peer];
    bool welcomed = state.welcomed;
    if (auto* hello = std::get_if<net::Hello>(&message)) {
        // One HELLO per session.
        if (state.greeted) {
            ++badMessages_;
            return;
        }
        state.greeted = true;
        hellos_.push_back(
            {hello->protocolVersion, hello->capabilities, hello->password, hello->loginValues});
        if (!answerLogins_) return;
        // Send needs client_ to be this peer. A refusal puts the previous client back; a welcome
        // leaves the new one in place, which makes it the target of the plain senders.
        ENetPeer* previous = client_;
        client_ = peer;
        // A version this server does not speak is refused before anything else is checked.
        std::optional<uint16_t> refusal = refuseCode_;
        if (hello->protocolVersion != net::kProtocolVersion)
            refusal = net::kRefuseIncompatibleVersion;
        if (refusal) {
            Send(net::Refuse{*refusal, refuseReason_});
            enet_peer_disconnect_later(peer, net::kDisconnectRefused);
            client_ = previous;
            return;
        }
        state.welcomed = true;
        // Joins the room before the welcome script runs, so the script can already address the
        // newcomer as number ClientCount() - 1.
        clients_.push_back(peer);
        // This server implements no capability flag: the session uses none.
        Send(net::Welcome{welcomeVersion_, welcomeCapabilities_.value_or(hello->capabilities & 0u),
                          Now(), welcomePlayerId_});
        if (onWelcome_) onWelcome_(*this);
        return;
    }
    if (!welcomed) {
        ++badMessages_;
        return;
    }
    if (auto* request = std::get_if<net::TimeRequest>(&message)) {
        ++timeRequests_;
        ENetPeer* previous = client_;
        client_ = peer;
        // The client's own time is echoed beside the server's, so the client can pair the reply
        // with its request.
        Send(net::TimeReply{request->clientTime, Now()});
        client_ = previous;
        return;
    }
    if (auto* state = std::get_if<net::State>(&message)) {
        states_.push_back(*state);
        stateSenders_.push_back(ClientOf(peer));
        stateBytes_ += bytes.size();
        Forward(ClientOf(peer), *state);
        return;
    }
    if (auto* call = std::get_if<net::Call>(&message)) {
        calls_.push_back({call->viewId, call->method, call->args, call->timestamp, ClientOf(peer)});
        if (auto it = scripts_.find(call->method); it != scripts_.end()) {
            // Both the script and the call are copied because the script may register another one
            // for the same method or call ClearRecords, either of which would destroy what is
            // being used.
            CallScript script = it->second;
            Call recorded = calls_.back();
            script(*this, recorded);
        }
    }
}

// Only begins the connection. Connected turns true when Poll receives the connect event, and until
// then Send drops its bytes silently.
LoopbackRawPeer::LoopbackRawPeer(int port) {
    host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
    if (!host_) {
        std::fprintf(stderr, "loopback raw peer: no socket\n");
        std::abort();
    }
    ENetAddress address{};
    enet_address_set_host_ip(&address, LoopbackGameServer::kAddress);
    address.port = static_cast<enet_uint16>(port);
    peer_ = enet_host_connect(host_, &address, net::kChannelCount, 0);
    enet_host_flush(host_);
}

LoopbackRawPeer::~LoopbackRawPeer() {
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, net::kDisconnectNormal);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

void LoopbackRawPeer::Send(const std::vector<uint8_t>& bytes, uint8_t channel) {
    if (!connected_) return;
    auto flags =
        channel == net::kStateChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
    enet_host_flush(host_);
}

void LoopbackRawPeer::Poll() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // Decoding reads straight from the packet's memory, so it must come before the
                // packet is destroyed.
                auto decoded = net::Decode({event.packet->data, event.packet->dataLength});
                if (decoded) received_.push_back(std::move(decoded.Value()));
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // From here Send does nothing again, and the destructor skips its goodbye.
                connected_ = false;
                disconnectData_ = event.data;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    enet_host_flush(host_);
}

void LoopbackRawPeer::WaitForIO(int milliseconds) {
    if (milliseconds <= 0) return;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(milliseconds));
}

}  // namespace testing_support
