/*
 * Runs the client's session with the game server over ENet. Poll drives it: it services the
 * transport, checks the time-outs, sends the states of owned views, and then delivers what has
 * queued up. Arriving messages and changes of the session go through one queue, so their handlers
 * run from Dispatch in order of arrival, not inside a transport event. `status_` decides what a
 * packet or a call may do. A view's id moves from `views_` to `retired_` when its object goes,
 * which tells late traffic from bad traffic.
 */
#include "platform/net/GameNetwork.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/net/BlockPool.h"
#include "platform/net/NetworkView.h"

namespace platform {
namespace {

void* PoolMalloc(size_t bytes) {
    return BlockPool::Allocate(bytes);
}
void PoolFree(void* block) {
    BlockPool::Free(block);
}

// The transport's packets and commands come from the connection's block pool. Installed once
// for the process (the transport's hooks are the process's); blocks it handed out before, should
// something have started it first, go back to the system.
bool EnetReady() {
    // The static runs this once, even with several threads calling, and keeps the result: a failed
    // start is not tried again.
    static const bool ready = [] {
        ENetCallbacks callbacks{};
        callbacks.malloc = &PoolMalloc;
        callbacks.free = &PoolFree;
        return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
    }();
    return ready;
}

const char* StatusName(GameNetwork::Status status) {
    switch (status) {
        case GameNetwork::Status::Disconnected:
            return "disconnected";
        case GameNetwork::Status::Connecting:
            return "connecting";
        case GameNetwork::Status::Handshaking:
            return "handshaking";
        case GameNetwork::Status::Connected:
            return "connected";
        case GameNetwork::Status::Disconnecting:
            return "disconnecting";
    }
    return "?";
}

// The system's look-up of an IPv4 address (the transport speaks IPv4 only); "" when none.
std::string SystemLookUp(const std::string& hostName) {
    // The datagram type keeps the resolver from listing the same address once for each socket
    // type.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    std::string numeric;
    for (addrinfo* a = found; a && numeric.empty(); a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) numeric = text;
    }
    freeaddrinfo(found);
    return numeric;
}

// ENet reports 0 when a peer times out, so 0 reads as a lost connection. Any other code was sent
// by the server, and only the redirect has a reason of its own.
int ReasonOf(uint32_t data) {
    if (data == 0) return NetDisconnectReason::kLost;
    if (data == net::kDisconnectRedirect) return NetDisconnectReason::kRedirecting;
    return NetDisconnectReason::kDisconnected;
}

}  // namespace

// Shared by the loop and the worker thread of one look-up. The loop lets go of it when the
// connect attempt ends first; the worker then finishes alone and its answer is dropped.
struct GameNetwork::HostLookUp {
    std::mutex mutex;
    // Guarded by the mutex, as is `address`. It is set after the address, so once it reads true
    // the answer is final.
    bool done = false;
    std::string address;  // numeric, "" when the name does not resolve
    // The host name and the port are written before the worker starts and not changed after, so
    // both threads read them without the lock.
    std::string hostName;
    int port = 0;
};

GameNetwork::GameNetwork() {
    EnetReady();
}

GameNetwork::~GameNetwork() {
    // The "now" form sends the notice without waiting for an answer. It has to come before the
    // host is destroyed, since the peer belongs to the host.
    if (peer_) enet_peer_disconnect_now(peer_, net::kDisconnectNormal);
    if (host_) {
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    // Views outlive the system only when the engine is going away; they must not call back.
    for (auto& [id, view] : views_)
        if (NetworkView* v = view.Get()) v->registered_ = false;
}

GameNetwork& GameNetwork::Instance() {
    return *Engine::Require().GetOrAddSystem<GameNetwork>();
}

// Unlike Instance, this neither needs an engine nor adds the system, so views can call it while
// the engine winds down.
GameNetwork* GameNetwork::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<GameNetwork>() : nullptr;
}

// Every time-out and interval here runs on this clock. The default is the steady clock, so a
// change of the system's date moves none of them; an installed `clock_` replaces it.
double GameNetwork::Clock() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads 0 until a welcome has given the first offset.
double GameNetwork::ServerTime() const {
    return timeKnown_ ? Clock() + serverTimeOffset_ : 0;
}

bool GameNetwork::EnsureHost() {
    if (host_) return true;
    if (!EnetReady()) {
        Log::Error("game server: the network library did not start");
        return false;
    }
    // No address makes a host that only connects out. It has a single peer slot, so the old peer
    // must be let go before a new attempt can start. The two zeros leave the bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
    if (!host_) {
        Log::Error("game server: no socket for the connection");
        return false;
    }
    host_->maximumPacketSize = net::kMaxMessageBytes;
    return true;
}

// ---- session ------------------------------------------------------------------------------------

void GameNetwork::Connect(const std::string& address, int port, const std::string& password,
                          NetArgs loginValues) {
    // A session that is still closing is cut off here. Its Disconnected event is queued ahead of
    // anything the new attempt brings, so the game hears of the two in order.
    if (status_ == Status::Disconnecting) {
        // A new session may start at once; the old one ends here.
        ResetPeer();
        EndSession(pendingDisconnectReason_);
    }
    // The refusal is reported as a failed connect, but the running session goes on untouched.
    if (status_ != Status::Disconnected) {
        Log::Warning("game server: connect refused, the connection is already ",
                     StatusName(status_));
        Push(Inbound::What::ConnectFailed, NetConnectError::kAlreadyConnected);
        return;
    }
    // Failures are queued rather than reported from inside Connect. `status_` is still
    // Disconnected here and no login values have been stored, so the game can simply try again.
    auto fail = [&](const std::string& why) {
        Log::Warning("game server: cannot connect to ", address, ":", port, ": ", why);
        Push(Inbound::What::ConnectFailed, NetConnectError::kConnectionFailed);
    };
    // Checked before StartPeer narrows the port to 16 bits, where 65536 would become 0.
    if (port <= 0 || port > 65535) return fail("the port is out of range");
    if (!EnsureHost()) return fail("no network");
    ENetAddress numeric{};
    // Returns 0 only for a numeric address, which needs no look-up; anything else is treated as a
    // host name.
    bool needsLookUp = enet_address_set_host_ip(&numeric, address.c_str()) != 0;
    if (!needsLookUp && !StartPeer(numeric.host, port)) return fail("no free connection slot");
    if (needsLookUp) {
        // A look-up may take the resolver's whole time-out: it runs on a worker, and the loop
        // picks up its answer on Poll.
        auto lookUp = std::make_shared<HostLookUp>();
        lookUp->hostName = address;
        lookUp->port = port;
        // Copied, as is the shared pointer, so that the worker never touches this object, which
        // may be gone before the resolver answers.
        auto resolve = settings.lookUpHost;
        try {
            std::thread([lookUp, resolve] {
                std::string found =
                    resolve ? resolve(lookUp->hostName) : SystemLookUp(lookUp->hostName);
                // Locked only once the look-up is over, so Poll never waits for the resolver.
                std::lock_guard lock(lookUp->mutex);
                lookUp->address = std::move(found);
                lookUp->done = true;
            }).detach();
        } catch (const std::system_error& e) {
            return fail(std::string("no thread for the look-up: ") + e.what());
        }
        lookUp_ = std::move(lookUp);
    }
    // Reached only when an attempt is under way. The login values wait here until the transport
    // reports the connection, and then travel in the HELLO.
    password_ = password;
    loginValues_ = std::move(loginValues);
    timeKnown_ = false;
    badMessageTimes_.clear();
    pendingTimeRequests_.clear();
    status_ = Status::Connecting;
    statusSince_ = Clock();
    Log::Info("game server: connecting to ", address, ":", port);
    // Sends the connect request now instead of at the next Poll. While a look-up runs there is no
    // peer yet, and FinishLookUp flushes later.
    enet_host_flush(host_);
}

// Needs a host with a free peer slot. It only starts the attempt: success or failure comes later
// as a transport event, or as the time-out in CheckTimers.
bool GameNetwork::StartPeer(uint32_t host, int port) {
    ENetAddress target{};
    target.host = host;
    target.port = static_cast<enet_uint16>(port);
    peer_ = enet_host_connect(host_, &target, net::kChannelCount, 0);
    if (!peer_) return false;
    // The 0 keeps ENet's default limit; the two settings bound how long an unanswered packet may
    // wait before the peer counts as lost.
    enet_peer_timeout(peer_, 0, settings.peerTimeoutMinimumMs, settings.peerTimeoutMaximumMs);
    return true;
}

// Does nothing until the worker has answered. `statusSince_` is left as it is, so `connectTimeout`
// covers the look-up and the connect together.
void GameNetwork::FinishLookUp() {
    if (!lookUp_) return;
    std::string address;
    {
        std::lock_guard lock(lookUp_->mutex);
        if (!lookUp_->done) return;
        address = lookUp_->address;
    }
    // Taken out of the member so that the next Poll does not handle the answer again. The local
    // pointer keeps the name and the port for the messages below. The lock has been released by
    // now, as its mutex lives in this object.
    std::shared_ptr<HostLookUp> lookUp = std::move(lookUp_);
    ENetAddress target{};
    if (address.empty() || enet_address_set_host_ip(&target, address.c_str()) != 0) {
        Log::Warning("game server: cannot connect to ", lookUp->hostName, ":", lookUp->port,
                     ": the address cannot be resolved");
        return Fail(NetConnectError::kConnectionFailed);
    }
    if (!StartPeer(target.host, lookUp->port)) {
        Log::Warning("game server: cannot connect to ", lookUp->hostName, ":", lookUp->port,
                     ": no free connection slot");
        return Fail(NetConnectError::kConnectionFailed);
    }
    enet_host_flush(host_);
}

// Ends the session from our side. The game hears of it as a Disconnected event from a later
// Dispatch, even when no session had been established yet; without a session or an attempt nothing
// is queued.
void GameNetwork::Disconnect() {
    switch (status_) {
        case Status::Disconnected:
        case Status::Disconnecting:
            return;
        case Status::Connecting:
        case Status::Handshaking:
            // Nothing to end gracefully yet.
            ResetPeer();
            DropQueuedMessages();
            Push(Inbound::What::Disconnected, NetDisconnectReason::kDisconnected);
            status_ = Status::Disconnected;
            return;
        case Status::Connected:
            Log::Info("game server: disconnecting");
            // After a local disconnect no waiting call or state reaches the game any more. Queued
            // session events stay, so a Connected that is still waiting is delivered before its
            // Disconnected.
            DropQueuedMessages();
            // "Later": the calls sent just before (a last abandon, say) still reach the server.
            enet_peer_disconnect_later(peer_, net::kDisconnectNormal);
            enet_host_flush(host_);
            // Kept for whichever comes first: the transport's disconnect event, the time-out in
            // CheckTimers, or a new Connect.
            pendingDisconnectReason_ = NetDisconnectReason::kDisconnected;
            status_ = Status::Disconnecting;
            statusSince_ = Clock();
            return;
    }
}

// Forgets the peer at once. ENet tells the server nothing and raises no event for it, so the
// caller must set the status and queue the outcome itself. A running look-up is let go, and the
// login values are wiped.
void GameNetwork::ResetPeer() {
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    lookUp_.reset();
    password_.clear();
    loginValues_.clear();
}

void GameNetwork::Fail(int code) {
    ResetPeer();
    status_ = Status::Disconnected;
    Push(Inbound::What::ConnectFailed, code);
}

// Only drops the pointer: the callers reset the peer first. The session's objects stay until the
// event is dispatched.
void GameNetwork::EndSession(int reason) {
    peer_ = nullptr;
    status_ = Status::Disconnected;
    Push(Inbound::What::Disconnected, reason);
}

// Ends the objects the server created. Ids below `kFirstCreatedViewId` are static views, which
// belong to no single session and stay registered.
void GameNetwork::RemoveSessionObjects() {
    for (auto it = views_.begin(); it != views_.end();) {
        if (it->first < net::kFirstCreatedViewId) {
            ++it;
            continue;
        }
        if (NetworkView* view = it->second.Get()) {
            // Cleared before Destroy, so that the view's own Release returns early. Otherwise it
            // could erase from `views_` during this loop and retire the id again.
            view->registered_ = false;
            GameObject::Destroy(view->gameObject);
        }
        it = views_.erase(it);
    }
    std::erase_if(retired_, [](uint32_t id) { return id >= net::kFirstCreatedViewId; });
}

// ---- the queue of what arrived
// --------------------------------------------------------------------

GameNetwork::Inbound& GameNetwork::Reserve() {
    // Returns the slot after the last waiting one without counting it as queued. Until the caller
    // raises `inboundCount_` the slot stays free, so a packet that is rejected after decoding
    // leaves nothing behind.
    if (inboundCount_ == inbound_.size()) {
        // Full: twice the room, the waiting ones first in order.
        std::vector<Inbound> grown(std::max<size_t>(16, inbound_.size() * 2));
        // An empty queue has nothing to move, so the remainder by a size of 0 is never taken.
        for (size_t i = 0; i < inboundCount_; ++i)
            std::swap(grown[i], inbound_[(inboundHead_ + i) % inbound_.size()]);
        inbound_.swap(grown);
        inboundHead_ = 0;
    }
    // The queue is a ring: with 16 slots, head 14 and 3 waiting, the next slot is (14 + 3) % 16 =
    // 1.
    return inbound_[(inboundHead_ + inboundCount_) % inbound_.size()];
}

// Queues a session event. The slot's message may be left from earlier use, so only `what` and
// `code` mean something for these.
void GameNetwork::Push(Inbound::What what, int code) {
    Inbound& slot = Reserve();
    slot.what = what;
    slot.code = code;
    ++inboundCount_;
}

void GameNetwork::DropQueuedMessages() {
    // The others keep their order; the slots keep their storage.
    size_t kept = 0;
    // Closes the gaps by swapping. From Connected, Message, Disconnected the third goes to the
    // second place and the count becomes 2; the dropped message's slot lies behind it, free for
    // reuse.
    for (size_t i = 0; i < inboundCount_; ++i) {
        Inbound& in = inbound_[(inboundHead_ + i) % inbound_.size()];
        if (in.what == Inbound::What::Message) continue;
        if (kept != i) std::swap(inbound_[(inboundHead_ + kept) % inbound_.size()], in);
        ++kept;
    }
    inboundCount_ = kept;
}

// ---- receiving ----------------------------------------------------------------------------------

void GameNetwork::Poll() {
    if (host_) {
        // Comes before the servicing, so that an address that has just resolved starts its connect
        // in this same Poll.
        FinishLookUp();
        ENetEvent event;
        while (host_ && enet_host_service(host_, &event, 0) > 0) HandleEvent(event);
        // After the events, so that an answer that has already arrived counts before its time-out
        // is judged.
        CheckTimers();
        if (status_ == Status::Connected) SendStates();
    }
    // Runs without a host as well: Connect can queue a failure before there is one.
    Dispatch();
    if (host_) enet_host_flush(host_);
}

// Sleeps until a datagram arrives or the time is up, and reads nothing: Poll does that. Without a
// host it returns at once, so a loop cannot rely on it for its pacing.
void GameNetwork::WaitForIO(int milliseconds) {
    if (!host_ || milliseconds <= 0) return;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(milliseconds));
}

void GameNetwork::HandleEvent(ENetEvent& event) {
    // Events of a peer we have let go (reset after a refusal or time-out) mean nothing now.
    if (event.peer != peer_) {
        // A receive event hands its packet over to us, so it has to be freed even when it is
        // ignored.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        return;
    }
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            if (status_ != Status::Connecting) return;
            net::Hello hello;
            // The login values leave the object here. They are cleared below all the same, as a
            // moved-from string may still hold its text.
            hello.password = std::move(password_);
            hello.loginValues = std::move(loginValues_);
            // Remembered for OnWelcome, which accepts only flags that were offered here.
            offeredCapabilities_ = hello.capabilities;
            password_.clear();
            loginValues_.clear();
            auto bytes = net::Encode(hello);
            if (!bytes) {
                // The reason names the field, never its value.
                Log::Error("game server: the login cannot be sent: ", bytes.ErrorMessage());
                enet_peer_disconnect_now(peer_, net::kDisconnectNormal);
                Fail(NetConnectError::kConnectionFailed);
                return;
            }
            ENetPacket* packet =
                enet_packet_create(bytes->data(), bytes->size(), ENET_PACKET_FLAG_RELIABLE);
            enet_peer_send(peer_, net::kReliableChannel, packet);
            status_ = Status::Handshaking;
            statusSince_ = Clock();
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            // Read where it arrived; the queue keeps what it needs.
            HandlePacket({event.packet->data, event.packet->dataLength}, event.channelID);
            // Freed only now, as HandlePacket reads the packet's bytes in place and copies what it
            // queues.
            enet_packet_destroy(event.packet);
            return;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            // What the end means depends on how far the session had come: before the welcome it is
            // a failed connect, after it a disconnect.
            Status was = status_;
            // ENet has already reset the peer when it reports this, so only the pointer is
            // dropped.
            peer_ = nullptr;
            password_.clear();
            loginValues_.clear();
            status_ = Status::Disconnected;
            switch (was) {
                case Status::Connecting:
                    Log::Warning("game server: the server cannot be reached");
                    Push(Inbound::What::ConnectFailed, NetConnectError::kConnectionFailed);
                    break;
                case Status::Handshaking:
                    Log::Warning("game server: the server closed the connection during the login");
                    Push(Inbound::What::ConnectFailed, NetConnectError::kConnectionFailed);
                    break;
                case Status::Connected:
                    Log::Info("game server: the session ended (",
                              event.data == 0 ? "lost" : "closed by the server", ", code ",
                              event.data, ")");
                    Push(Inbound::What::Disconnected, ReasonOf(event.data));
                    break;
                case Status::Disconnecting:
                    Push(Inbound::What::Disconnected, pendingDisconnectReason_);
                    break;
                case Status::Disconnected:
                    break;
            }
            return;
        }
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

void GameNetwork::HandlePacket(std::span<const uint8_t> bytes, uint8_t channel) {
    // Once we are closing, the server's messages are dropped without being decoded and do not
    // count as bad.
    if (status_ == Status::Disconnecting || status_ == Status::Disconnected) return;
    // Decoded straight into the queue's next slot, whose storage the last message there left.
    Inbound& slot = Reserve();
    auto decoded = net::DecodeInto(bytes, slot.message);
    if (!decoded) return Bad(decoded.ErrorMessage(), bytes);
    net::Kind kind = slot.message.kind;
    // A message that decodes must still be one a server sends and must have come on its kind's
    // channel; otherwise it counts as bad.
    if (!net::SentByServer(kind))
        return Bad(std::string(net::KindName(kind)) + " is not sent by a server", bytes);
    if (net::ChannelOf(kind) != channel)
        return Bad(std::string(net::KindName(kind)) + " on channel " + std::to_string(channel),
                   bytes);

    // During the login only a welcome or a refusal is accepted. The kind is checked besides the
    // variant, because calls and states are kept outside `other`. OnWelcome gets a copy, since it
    // queues its event in this same slot.
    if (status_ == Status::Handshaking) {
        if (auto* welcome = std::get_if<net::Welcome>(&slot.message.other);
            welcome && kind == net::Kind::Welcome)
            return OnWelcome(net::Welcome(*welcome));
        if (auto* refuse = std::get_if<net::Refuse>(&slot.message.other);
            refuse && kind == net::Kind::Refuse) {
            Log::Warning("game server: the login was refused (code ", refuse->code,
                         refuse->reason.empty() ? "" : ": ", refuse->reason, ")");
            enet_peer_disconnect_now(peer_, net::kDisconnectRefused);
            // The "now" form has already reset the peer and no event will follow. With the pointer
            // null, ResetPeer in Fail skips it, and Fail queues the outcome.
            peer_ = nullptr;
            Fail(refuse->code);
            return;
        }
        return Bad(std::string(net::KindName(kind)) + " before the welcome", bytes);
    }
    if (kind == net::Kind::Welcome || kind == net::Kind::Refuse)
        return Bad(std::string(net::KindName(kind)) + " after the welcome", bytes);
    if (kind == net::Kind::TimeReply) {
        // Matched by exact equality, so the reply must carry back the very number that the request
        // held.
        const auto& reply = std::get<net::TimeReply>(slot.message.other);
        // The server answers each request once, in order: a reply names one of ours that is
        // still open, and answers every older one too.
        auto asked =
            std::find(pendingTimeRequests_.begin(), pendingTimeRequests_.end(), reply.clientTime);
        if (asked == pendingTimeRequests_.end())
            return Bad("a time reply to no request of ours", bytes);
        pendingTimeRequests_.erase(pendingTimeRequests_.begin(), asked + 1);
        double now = Clock();
        double roundTrip = now - reply.clientTime;
        // Takes the trip as equally long both ways. Asked at 100.0, answered with 500.0 and read
        // at 100.2, the offset is 500.0 + 0.1 - 100.2 = 399.9, so the server's time now reads
        // 500.1.
        serverTimeOffset_ = reply.serverTime + roundTrip / 2 - now;
        timeKnown_ = true;
        return;
    }
    // Only from here on does the message count as queued. Its raw bytes are kept as well, since
    // Dispatch may still find it bad and log them.
    slot.what = Inbound::What::Message;
    slot.code = 0;
    slot.bytes.assign(bytes.begin(), bytes.end());
    ++inboundCount_;
}

void GameNetwork::OnWelcome(const net::Welcome& welcome) {
    // The session is the HELLO's version with flags the HELLO offered, or none at all.
    uint32_t unoffered = welcome.capabilities & ~offeredCapabilities_;
    // With 0011 offered and 0110 in the welcome, 0100 is left over, and the session is refused.
    if (welcome.protocolVersion != net::kProtocolVersion || unoffered != 0) {
        if (unoffered != 0)
            Log::Warning("game server: the welcome asks for capability flags ", unoffered,
                         " that the client did not offer");
        else
            Log::Warning("game server: the server speaks protocol version ",
                         welcome.protocolVersion, ", not ", net::kProtocolVersion);
        enet_peer_disconnect_now(peer_, net::kDisconnectIncompatible);
        peer_ = nullptr;
        Fail(NetConnectError::kIncompatibleVersion);
        return;
    }
    // Created views are numbered per session: ids of an earlier session are free again.
    RemoveSessionObjects();
    // Lets the warning about refused creations appear once more in this session.
    refusedCreations_ = 0;
    pendingTimeRequests_.clear();
    // The first time reply, sent at once, corrects this for the trip.
    serverTimeOffset_ = welcome.serverTime - Clock();
    timeKnown_ = true;
    status_ = Status::Connected;
    statusSince_ = Clock();
    // Zero makes the first time request due at once: CheckTimers sends it in the same Poll that
    // read the welcome.
    nextTimeSync_ = 0;
    nextStateSend_ = 0;
    Log::Info("game server: connected");
    // The player id travels as the event's code and becomes `localPlayerId_` only when the event
    // is delivered.
    Push(Inbound::What::Connected, welcome.playerId);
}

void GameNetwork::CheckTimers() {
    double now = Clock();
    switch (status_) {
        case Status::Connecting:
            // Fail also lets go of a look-up that is still running; its worker finishes alone and
            // the answer goes nowhere.
            if (now - statusSince_ > settings.connectTimeout) {
                Log::Warning("game server: ",
                             lookUp_ ? "the look-up of the host name did not finish"
                                     : "no answer from the server",
                             " in ", settings.connectTimeout, " s");
                Fail(NetConnectError::kConnectionFailed);
            }
            break;
        case Status::Handshaking:
            if (now - statusSince_ > settings.handshakeTimeout) {
                Log::Warning("game server: no answer to the login in ", settings.handshakeTimeout,
                             " s");
                enet_peer_disconnect_now(peer_, net::kDisconnectHandshakeTimeout);
                peer_ = nullptr;
                Fail(NetConnectError::kTimeout);
            }
            break;
        case Status::Disconnecting:
            // The server did not confirm the end in time, so the session is closed without it,
            // with the reason noted when it began to close.
            if (now - statusSince_ > settings.disconnectTimeout) {
                ResetPeer();
                EndSession(pendingDisconnectReason_);
            }
            break;
        case Status::Connected:
            if (now >= nextTimeSync_) {
                nextTimeSync_ = now + settings.timeSyncInterval;
                // The request and the list hold the same `now`, which is how the reply is matched
                // later. A request that could not be sent is not listed.
                if (SendMessage(net::TimeRequest{now})) {
                    pendingTimeRequests_.push_back(now);
                    // A server that never answers must not make this grow.
                    if (pendingTimeRequests_.size() > 16) pendingTimeRequests_.pop_front();
                }
            }
            break;
        case Status::Disconnected:
            break;
    }
}

// Logs a bad message and counts it within a sliding window. With a limit of 5, the sixth within
// `badMessageWindow` seconds ends the session. It is called both while packets are read and while
// they are dispatched, and outside a login or a session it only logs.
void GameNetwork::Bad(std::string_view reason, std::span<const uint8_t> bytes) {
    Log::Warning("game server: dropped a bad message: ", reason, "; ", net::HexDump(bytes));
    if (status_ != Status::Connected && status_ != Status::Handshaking) return;
    double now = Clock();
    badMessageTimes_.push_back(now);
    while (!badMessageTimes_.empty() && now - badMessageTimes_.front() > settings.badMessageWindow)
        badMessageTimes_.pop_front();
    if (static_cast<int>(badMessageTimes_.size()) <= settings.badMessageLimit) return;
    Log::Error("game server: ", badMessageTimes_.size(), " bad messages in ",
               settings.badMessageWindow, " s; ending the session");
    badMessageTimes_.clear();
    DropQueuedMessages();
    // The game has not been told of a session yet, so this ends as a failed connect rather than as
    // a disconnect.
    if (status_ == Status::Handshaking) {
        enet_peer_disconnect_now(peer_, net::kDisconnectProtocolViolation);
        peer_ = nullptr;
        Fail(NetConnectError::kConnectionFailed);
        return;
    }
    // This form waits for the server's confirmation, so the session stays in Disconnecting until
    // the transport's event or the time-out.
    enet_peer_disconnect(peer_, net::kDisconnectProtocolViolation);
    pendingDisconnectReason_ = NetDisconnectReason::kDisconnected;
    status_ = Status::Disconnecting;
    statusSince_ = now;
}

// ---- delivering ---------------------------------------------------------------------------------

void GameNetwork::Dispatch() {
    // A handler that polls again (it should not) must not deliver out of order.
    if (dispatching_) return;
    dispatching_ = true;
    Engine* engine = Engine::Current();
    while (inboundCount_ > 0) {
        // Checked before each delivery: when a handler asks for a scene load, everything behind it
        // stays queued, in order, for a later Poll.
        if (engine && engine->SceneLoadPending()) break;
        // Taken out into the slot being delivered, whose storage goes back to the queue: a
        // handler may queue more meanwhile.
        std::swap(delivering_, inbound_[inboundHead_]);
        inboundHead_ = (inboundHead_ + 1) % inbound_.size();
        --inboundCount_;
        Inbound& in = delivering_;
        switch (in.what) {
            case Inbound::What::Connected:
                // Set before the handlers run, so that they can already ask who the local player
                // is.
                localPlayerId_ = in.code;
                connected_.Invoke();
                break;
            case Inbound::What::ConnectFailed:
                connectFailed_.Invoke(in.code);
                break;
            case Inbound::What::Disconnected:
                // The session's objects go with it, before the game hears of the end, so that
                // none of their handlers runs afterwards.
                RemoveSessionObjects();
                localPlayerId_ = -1;
                disconnected_.Invoke(in.code);
                break;
            case Inbound::What::Message:
                // What arrived before the server ended the session is still delivered; a local
                // disconnect has dropped the rest already.
                switch (in.message.kind) {
                    case net::Kind::Call:
                        DispatchCall(in.message.call, in.bytes);
                        break;
                    case net::Kind::State:
                        DispatchState(in.message.state, in.bytes);
                        break;
                    case net::Kind::Create:
                        DispatchCreate(std::get<net::Create>(in.message.other), in.bytes);
                        break;
                    case net::Kind::Destroy:
                        DispatchDestroy(std::get<net::Destroy>(in.message.other), in.bytes);
                        break;
                    default:
                        break;
                }
                break;
        }
    }
    dispatching_ = false;
}

// Looks a view up and tidies as it goes: when the object has died without releasing its view, the
// id is moved to `retired_`. FindView leaves such an entry in place.
NetworkView* GameNetwork::LiveView(uint32_t id) {
    auto it = views_.find(id);
    if (it == views_.end()) return nullptr;
    if (NetworkView* view = it->second.Get()) return view;
    views_.erase(it);
    retired_.insert(id);
    return nullptr;
}

NetworkView* GameNetwork::FindView(uint32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.Get();
}

void GameNetwork::DispatchCall(net::Call& call, std::span<const uint8_t> bytes) {
    NetworkView* view = LiveView(call.viewId);
    if (!view) {
        // Not an error: the server may have sent the call before it learned that the object was
        // gone.
        if (retired_.count(call.viewId)) {
            Log::Debug("game server: call '", call.method, "' for view ", call.viewId,
                       ", which is gone");
            return;
        }
        return Bad("call '" + call.method + "' for unknown view " + std::to_string(call.viewId),
                   bytes);
    }
    auto it = view->handlers_.find(call.method);
    if (it == view->handlers_.end())
        return Bad("view " + std::to_string(call.viewId) + " has no call '" + call.method + "'",
                   bytes);
    // The arguments must match in number, order and exact type; nothing is converted. The sizes
    // are compared first, so the loop stays within both lists.
    const NetSignature& want = it->second.signature;
    bool match = want.size() == call.args.size();
    for (size_t i = 0; match && i < want.size(); ++i) match = call.args[i].Type() == want[i];
    if (!match)
        return Bad("call '" + call.method + "' with arguments " + DescribeTypes(call.args) +
                       ", expected " + DescribeTypes(want),
                   bytes);
    // A handler may replace or remove itself while it runs: it is held for the call.
    std::shared_ptr<const NetworkView::Handler> handler = it->second.handler;
    // The call's storage goes to the handler's view of it and comes back after.
    NetCall& delivered = deliveredCall_;
    // One buffer serves every call, so a handler must copy what it wants to keep. The
    // `dispatching_` flag keeps a nested Poll from overwriting it during the call.
    delivered.viewId = call.viewId;
    delivered.timestamp = call.timestamp;
    std::swap(delivered.method, call.method);
    delivered.args.swap(call.args);
    (*handler)(delivered);
    std::swap(delivered.method, call.method);
    delivered.args.swap(call.args);
}

void GameNetwork::DispatchCreate(const net::Create& create, std::span<const uint8_t> bytes) {
    // An id is used once per session: even when its object is gone, a second creation under it
    // counts as bad.
    if (LiveView(create.viewId) || retired_.count(create.viewId))
        return Bad(
            "creation of view " + std::to_string(create.viewId) + ", which is already in use",
            bytes);
    std::string templateName = create.templateName;
    // A registered name has two templates, one for the owner and one for everyone else's copy. An
    // unregistered name is used as the template's own name.
    if (auto it = prefabs_.find(create.templateName); it != prefabs_.end())
        templateName = create.ownership == net::Ownership::Owner ? it->second.ownerTemplate
                                                                 : it->second.copyTemplate;
    const Template* source = Resources::Load(templateName);
    if (source && CreatedObjects() >= settings.maxCreatedObjects) {
        // More than a match can hold: a faulty or hostile server, whose flood would stall the
        // frame and every removal after it. The view is known as gone, so its traffic is dropped.
        if (refusedCreations_++ == 0)
            Log::Warning("game server: more than ", settings.maxCreatedObjects,
                         " objects at once; view ", create.viewId,
                         " and every further creation past that are refused, their messages "
                         "ignored");
        retired_.insert(create.viewId);
        return;
    }
    if (!source) {
        // A newer server may make objects this client does not know: that is no fault of the
        // peer. The view is known as gone, so its traffic is dropped quietly.
        Log::Warning("game server: view ", create.viewId, " of unknown template '",
                     create.templateName, "' not created; its messages are ignored");
        retired_.insert(create.viewId);
        return;
    }

    GameObject* object = GameObject::Instantiate(*source, create.position, 0);
    NetworkView* view = object->GetComponent<NetworkView>();
    // A template without a network view gets one, as the view is what carries the id.
    if (!view) view = object->AddComponent<NetworkView>();
    // Owner, name and values are set before the callbacks below, so OnNetworkInstantiate can read
    // them.
    view->isMine_ = create.ownership == net::Ownership::Owner;
    view->templateName_ = create.templateName;
    view->instantiationData_ = create.initialValues;
    RegisterView(view, create.viewId);

    NetMessageInfo info{create.timestamp, create.viewId};
    Handle<GameObject> alive(object);
    // Goes by index and reads the size anew each time, since a callback may add behaviours;
    // `alive` ends the loop when one destroys the object.
    for (size_t i = 0; i < object->Behaviours().size(); ++i) {
        if (!alive) break;
        auto* behaviour = dynamic_cast<NetworkBehaviour*>(object->Behaviours()[i].get());
        if (behaviour && behaviour->IsAlive()) behaviour->OnNetworkInstantiate(info);
    }
}

// Counts live created objects by walking the whole table. Static views, and entries whose object
// has died, are left out of the limit.
int GameNetwork::CreatedObjects() const {
    int count = 0;
    for (const auto& [id, handle] : views_)
        if (id >= net::kFirstCreatedViewId && handle) ++count;
    return count;
}

void GameNetwork::DispatchDestroy(const net::Destroy& destroy, std::span<const uint8_t> bytes) {
    NetworkView* view = LiveView(destroy.viewId);
    if (!view) {
        if (!retired_.count(destroy.viewId))
            Bad("destroy of unknown view " + std::to_string(destroy.viewId), bytes);
        return;
    }
    GameObject* root = view->gameObject;
    // Released first, so that the id is retired at once and messages behind this one find it gone.
    // The view's own Release then has nothing left to do.
    ReleaseView(view);
    GameObject::Destroy(root);
}

void GameNetwork::DispatchState(net::State& state, std::span<const uint8_t> bytes) {
    NetworkView* view = LiveView(state.viewId);
    if (!view) {
        if (retired_.count(state.viewId)) return;
        return Bad("state for unknown view " + std::to_string(state.viewId), bytes);
    }
    // For a view of ours this client is the source of its state, so nothing the server sends may
    // overwrite it.
    if (view->IsMine())
        return Bad("state for view " + std::to_string(state.viewId) + ", which we own", bytes);
    // The stream takes the decoded values over: a received state costs no copy of them.
    NetStream stream = NetStream::ForReading(std::move(state.values));
    NetMessageInfo info{state.timestamp, state.viewId};
    Handle<GameObject> alive(view->gameObject);
    // All behaviours read from the one stream in turn, as SendStates has them write to it. Each
    // must take exactly the values its counterpart wrote, or those after it read the wrong ones.
    // The loop stops when a reader destroys the object.
    for (size_t i = 0; alive && i < alive->Behaviours().size(); ++i) {
        auto* behaviour = dynamic_cast<NetworkBehaviour*>(alive->Behaviours()[i].get());
        if (behaviour && behaviour->IsAlive()) behaviour->OnSerializeNetworkView(stream, info);
    }
    if (stream.Failed())
        Bad("state for view " + std::to_string(state.viewId) + " with values " +
                DescribeTypes(stream.Values()) + " that its object cannot read",
            bytes);
    // Their storage serves the next state.
    state.values = stream.TakeValues();
}

// ---- sending ------------------------------------------------------------------------------------

bool GameNetwork::SendMessage(const net::Message& message) {
    // No status check here, unlike in Send: a peer is enough.
    if (!peer_) return false;
    if (auto written = net::EncodeInto(message, sendBuffer_); !written) {
        Log::Error("game server: not sent: ", written.ErrorMessage());
        return false;
    }
    return SendEncoded(net::KindOf(message));
}

// Sends what `sendBuffer_` holds, so the message must have been encoded just before, and `peer_`
// must be set. States go unreliably, since a later one makes up for a lost one; the other kinds
// are delivered reliably.
bool GameNetwork::SendEncoded(net::Kind kind) {
    bool state = kind == net::Kind::State;
    ENetPacket* packet =
        enet_packet_create(sendBuffer_.data(), sendBuffer_.size(),
                           state ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
    if (!packet || enet_peer_send(peer_, net::ChannelOf(kind), packet) != 0) {
        // A refused packet stays ours to free, unless the transport still holds a reference to it.
        if (packet && packet->referenceCount == 0) enet_packet_destroy(packet);
        Log::Error("game server: the transport refused a ", net::KindName(kind));
        return false;
    }
    enet_host_flush(host_);
    return true;
}

// Sends a call to the server for the given view. False means that it was not handed to the
// transport; true does not mean that it has arrived.
bool GameNetwork::Send(uint32_t viewId, std::string_view method, NetArgs args) {
    if (status_ != Status::Connected) {
        Log::Warning("game server: call '", method, "' not sent: ", StatusName(status_));
        return false;
    }
    if (!peer_) return false;
    // Into storage kept from one call to the next.
    net::Call& call = outgoingCall_;
    call.viewId = viewId;
    call.method.assign(method);
    call.timestamp = ServerTime();
    call.args = std::move(args);
    auto written = net::EncodeInto(call, sendBuffer_);
    // The arguments are dropped whether or not the encoding worked, so none of them lives on in
    // the kept call.
    call.args.clear();
    if (!written) {
        Log::Error("game server: not sent: ", written.ErrorMessage());
        return false;
    }
    return SendEncoded(net::Kind::Call);
}

void GameNetwork::SendStates() {
    double now = Clock();
    if (now < nextStateSend_) return;
    // Due times follow each other by the interval, so the rate holds although the loop polls
    // only once a frame; after a stall the next state is one interval away.
    double interval = 1.0 / std::max(0.1, settings.stateSendRate);
    // With an interval of 0.1, a send due at 10.0 and made at 10.03 sets the next to 10.1, not
    // 10.13. Made at 10.5 it sets 10.6, so missed sends are not made up. The floor on the rate
    // keeps the interval at 10 seconds or less.
    nextStateSend_ = nextStateSend_ + interval > now ? nextStateSend_ + interval : now + interval;
    // Listed first: a serializer may create or destroy views.
    std::vector<uint32_t>& ids = ownedViews_;
    ids.clear();
    for (auto& [id, handle] : views_)
        if (NetworkView* view = handle.Get(); view && view->IsMine()) ids.push_back(id);
    for (uint32_t id : ids) {
        // Looked up again, as a serializer that ran for an earlier id may have destroyed this one.
        NetworkView* view = LiveView(id);
        if (!view) continue;
        NetStream stream = NetStream::ForWriting();
        NetMessageInfo info{ServerTime(), id};
        for (const auto& b : view->gameObject->Behaviours()) {
            auto* behaviour = dynamic_cast<NetworkBehaviour*>(b.get());
            if (behaviour && behaviour->IsAlive() && behaviour->IsActiveAndEnabled())
                behaviour->OnSerializeNetworkView(stream, info);
        }
        // A view that wrote nothing sends nothing. The peer is checked each time, since a
        // serializer may have ended the connection.
        if (stream.Count() == 0 || !peer_) continue;
        net::State& sent = outgoingState_;
        sent.viewId = id;
        sent.timestamp = info.timestamp;
        sent.values = stream.TakeValues();
        if (auto written = net::EncodeInto(sent, sendBuffer_); !written)
            Log::Error("game server: not sent: ", written.ErrorMessage());
        else
            SendEncoded(net::Kind::State);
    }
}

// ---- views --------------------------------------------------------------------------------------

void GameNetwork::RegisterPrefab(std::string name, std::string ownerTemplate,
                                 std::string copyTemplate) {
    // A second registration under the same name replaces the first; objects that already exist
    // keep their template.
    prefabs_[std::move(name)] = Prefab{std::move(ownerTemplate), std::move(copyTemplate)};
}

bool GameNetwork::RegisterView(NetworkView* view, uint32_t id) {
    // Fails only when another live view holds the id. An entry whose object has died does not
    // block it.
    if (NetworkView* holder = LiveView(id); holder && holder != view) return false;
    // A view has one id at a time. This must come before the erase below: registering again under
    // the same id retires it here, and the next line makes it valid again.
    if (view->registered_) ReleaseView(view);
    retired_.erase(id);
    views_[id] = Handle<NetworkView>(view);
    view->viewId_ = id;
    view->registered_ = true;
    return true;
}

void GameNetwork::ReleaseView(NetworkView* view) {
    if (!view->registered_) return;
    view->registered_ = false;
    auto it = views_.find(view->viewId_);
    // Erases the entry when it is this view's or when its handle is already dead, as it may be
    // while the view is being destroyed. An entry that another live view has taken over stays.
    if (it != views_.end() && (it->second.Get() == view || !it->second.Get())) {
        views_.erase(it);
        retired_.insert(view->viewId_);
    }
}

// ---- NetworkView --------------------------------------------------------------------------------

NetworkView* NetworkBehaviour::GetNetworkView() const {
    return GetComponent<NetworkView>();
}

NetworkView::~NetworkView() {
    Release();
}

void NetworkView::OnDestroy() {
    Release();
}

void NetworkView::Release() {
    // Reached from OnDestroy and again from the destructor; the flag makes the second call do
    // nothing.
    if (!registered_) return;
    if (GameNetwork* network = GameNetwork::Current()) network->ReleaseView(this);
    registered_ = false;
}

bool NetworkView::SetStaticViewId(uint32_t id) {
    // The range keeps static ids clear of those the server gives to created objects, which
    // RemoveSessionObjects ends with the session.
    if (id == 0 || id >= net::kFirstCreatedViewId) {
        Log::Error("network view ", id, " is not a static view id (1 to ",
                   net::kFirstCreatedViewId - 1, ")");
        return false;
    }
    if (!GameNetwork::Instance().RegisterView(this, id)) {
        Log::Error("network view ", id, " is taken by another object");
        return false;
    }
    // A static view is not owned by this client, so SendStates leaves it out and states from the
    // server are accepted for it.
    isMine_ = false;
    return true;
}

// Replaces an earlier handler of the same name. The handler is held by a shared pointer, so one
// that is running survives its own replacement or removal.
void NetworkView::Register(std::string method, NetSignature signature, Handler handler) {
    handlers_[std::move(method)] =
        Entry{std::move(signature), std::make_shared<const Handler>(std::move(handler))};
}

void NetworkView::Unregister(std::string_view method) {
    if (auto it = handlers_.find(method); it != handlers_.end()) handlers_.erase(it);
}

bool NetworkView::RPC(std::string_view method, NetArgs args) {
    // A view that was never registered, or was released, has no valid id to send under.
    if (!registered_) {
        Log::Error("call '", method, "' not sent: the object has no network view in this session");
        return false;
    }
    return GameNetwork::Instance().Send(viewId_, method, std::move(args));
}

}  // namespace platform
