#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetValue.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace standin {

// A bare client of the game server: it sends the handshake and the messages it is told to, and
// keeps what arrives. Scripted opponents are made of it, so they reach the world through the same
// port and rules as players.
class WireClient {
public:
    WireClient();
    ~WireClient();
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    // Starts connecting to 127.0.0.1:port; the HELLO goes out once ENet has connected.
    bool Connect(int port, platform::NetArgs loginValues, std::string password = "");
    void Disconnect();
    void Poll();

    bool Welcomed() const { return welcomed_; }
    bool Disconnected() const { return disconnected_; }
    std::optional<platform::net::Refuse> Refused() const { return refused_; }

    void SendCall(uint32_t viewId, std::string method, platform::NetArgs args);
    // `timestamp`: the sender's clock in server time; a receiver takes only a state later than the
    // last it took.
    void SendState(uint32_t viewId, platform::NetArgs values, double timestamp = 0);
    void SendRaw(const std::vector<uint8_t>& bytes,
                 uint8_t channel = platform::net::kReliableChannel);

    const std::vector<platform::net::Call>& Calls() const { return calls_; }
    std::vector<platform::net::Call> CallsNamed(std::string_view method) const;
    const std::vector<platform::net::Create>& Creates() const { return creates_; }
    const std::vector<platform::net::Destroy>& Destroys() const { return destroys_; }
    const std::vector<platform::net::State>& States() const { return states_; }
    // Forgets what has arrived so far (a long-lived client reads and clears after each poll).
    void ClearReceived();

private:
    void Send(const platform::net::Message& message);

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    platform::net::Hello hello_;
    bool welcomed_ = false;
    bool disconnected_ = false;
    std::optional<platform::net::Refuse> refused_;
    std::vector<platform::net::Call> calls_;
    std::vector<platform::net::Create> creates_;
    std::vector<platform::net::Destroy> destroys_;
    std::vector<platform::net::State> states_;
};

}  // namespace standin
