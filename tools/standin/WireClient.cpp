/*
 * Keeps one ENet connection to the game server on loopback and sorts what arrives into lists for
 * its owner to read. Connect only starts the attempt; everything after it happens inside Poll,
 * which sends the stored hello when ENet reports the connection and files each decoded message by
 * kind. Without regular polling nothing is received and the handshake never goes out. Outgoing
 * calls and states pass through Send, which encodes them, and SendRaw, which picks the delivery
 * mode from the channel.
 */
#include "tools/standin/WireClient.h"

#include <enet/enet.h>

namespace standin {

using namespace platform;

WireClient::WireClient() {
    // A function-level static, so ENet is initialised once for the whole process however many
    // clients are made. If that fails, host_ stays null and the other methods do nothing.
    static const bool ready = enet_initialize() == 0;
    if (ready) host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
    if (host_) host_->maximumPacketSize = net::kMaxMessageBytes;
}

WireClient::~WireClient() {
    if (!host_) return;
    if (peer_) enet_peer_disconnect_now(peer_, net::kDisconnectNormal);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

bool WireClient::Connect(int port, NetArgs loginValues, std::string password) {
    // One connection at a time: peer_ is cleared only by the disconnect event in Poll, so a second
    // Connect before then is refused.
    if (!host_ || peer_) return false;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    hello_ = net::Hello{net::kProtocolVersion, 0, std::move(password), std::move(loginValues)};
    peer_ = enet_host_connect(host_, &address, net::kChannelCount, 0);
    return peer_ != nullptr;
}

void WireClient::Disconnect() {
    // Packets already queued go out first. peer_ stays set until Poll sees the disconnect event.
    if (peer_) enet_peer_disconnect_later(peer_, net::kDisconnectNormal);
}

void WireClient::Poll() {
    if (!host_) return;
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            Send(hello_);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            peer_ = nullptr;
            welcomed_ = false;
            disconnected_ = true;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            auto decoded = net::Decode({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            if (!decoded) continue;
            auto& message = decoded.Value();
            if (std::get_if<net::Welcome>(&message)) welcomed_ = true;
            if (auto* refuse = std::get_if<net::Refuse>(&message)) refused_ = *refuse;
            if (auto* call = std::get_if<net::Call>(&message)) calls_.push_back(*call);
            if (auto* create = std::get_if<net::Create>(&message)) creates_.push_back(*create);
            if (auto* destroy = std::get_if<net::Destroy>(&message)) destroys_.push_back(*destroy);
            if (auto* state = std::get_if<net::State>(&message)) states_.push_back(*state);
        }
    }
    enet_host_flush(host_);
}

std::vector<net::Call> WireClient::CallsNamed(std::string_view method) const {
    std::vector<net::Call> out;
    for (const auto& call : calls_)
        if (call.method == method) out.push_back(call);
    return out;
}

void WireClient::ClearReceived() {
    calls_.clear();
    creates_.clear();
    destroys_.clear();
    states_.clear();
}

void WireClient::SendCall(uint32_t viewId, std::string method, NetArgs args) {
    Send(net::Call{viewId, std::move(method), 0, std::move(args)});
}

void WireClient::SendState(uint32_t viewId, NetArgs values, double timestamp) {
    Send(net::State{viewId, timestamp, std::move(values)});
}

void WireClient::Send(const net::Message& message) {
    auto bytes = net::Encode(message);
    if (bytes) SendRaw(bytes.Value(), net::ChannelOf(net::KindOf(message)));
}

void WireClient::SendRaw(const std::vector<uint8_t>& bytes, uint8_t channel) {
    if (!peer_) return;
    // States go unsequenced, so they may be lost or overtaken; everything else is resent until it
    // arrives.
    auto flags =
        channel == net::kStateChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet takes the packet over only when the send succeeds; after a failure it is still ours to
    // free.
    if (enet_peer_send(peer_, channel, packet) < 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

}  // namespace standin
