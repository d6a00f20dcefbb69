#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Result.h"
#include "platform/net/NetValue.h"

namespace platform {

// The game-server wire format, exactly as docs/protocol.md writes it down. Pure encoding: no
// sockets, no state, so that it can be tested and fuzzed alone.
namespace net {

// Version 2 adds the player's own id to the welcome. The first field of HELLO and WELCOME is the
// version in every version; what follows it is that version's, so a peer of another version is
// told apart by that field alone.
inline constexpr uint16_t kProtocolVersion = 2;
inline constexpr uint32_t kCapabilityEncryptedSession = 0x1;  // reserved, never set in version 2

inline constexpr size_t kMaxMessageBytes = 131072;
inline constexpr size_t kMaxStringBytes = 65535;
inline constexpr size_t kMaxNameBytes = 64;
inline constexpr size_t kMaxValues = 64;
inline constexpr size_t kMaxArrayLength = 4096;

inline constexpr uint32_t kConnectionViewId = 1;
inline constexpr uint32_t kFirstCreatedViewId = 1000;

inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStateChannel = 1;
inline constexpr size_t kChannelCount = 2;

// ENet disconnect data; 0 is never sent (a time-out reports 0).
enum DisconnectData : uint32_t {
    kDisconnectNormal = 1,
    kDisconnectRedirect = 2,
    kDisconnectRefused = 3,
    kDisconnectProtocolViolation = 4,
    kDisconnectHandshakeTimeout = 5,
    kDisconnectIncompatible = 6,
};

// REFUSE codes the game knows.
enum RefuseCode : uint16_t {
    kRefuseIncompatibleVersion = 64,
    kRefuseServerFull = 71,
    kRefuseApprovalDenied = 81,
};

enum class Kind : uint8_t {
    Hello = 0x01,
    Welcome = 0x02,
    Refuse = 0x03,
    Call = 0x10,
    Create = 0x11,
    Destroy = 0x12,
    State = 0x13,
    TimeRequest = 0x20,
    TimeReply = 0x21,
};

enum class Ownership : uint8_t { Owner = 0, Copy = 1 };

struct Hello {
    uint16_t protocolVersion = kProtocolVersion;
    uint32_t capabilities = 0;
    std::string password;
    NetArgs loginValues;
    bool operator==(const Hello&) const = default;
};

// A HELLO or WELCOME of another version decodes to its version alone (the other fields keep their
// defaults): its layout is that version's. Of another version the encoder writes the fields that
// versions 1 and 2 share (a HELLO whole; a WELCOME without the player id), for tests of old peers.
struct Welcome {
    uint16_t protocolVersion = kProtocolVersion;
    uint32_t capabilities = 0;
    double serverTime = 0;
    // The id the server knows this client's player by in this session; never negative.
    int32_t playerId = 0;
    bool operator==(const Welcome&) const = default;
};

struct Refuse {
    uint16_t code = 0;
    std::string reason;
    bool operator==(const Refuse&) const = default;
};

struct Call {
    uint32_t viewId = 0;
    std::string method;
    double timestamp = 0;
    NetArgs args;
    bool operator==(const Call&) const = default;
};

struct Create {
    uint32_t viewId = 0;
    Ownership ownership = Ownership::Copy;
    std::string templateName;
    double timestamp = 0;
    Vector3 position;
    NetArgs initialValues;
    bool operator==(const Create&) const = default;
};

struct Destroy {
    uint32_t viewId = 0;
    double timestamp = 0;
    bool operator==(const Destroy&) const = default;
};

struct State {
    uint32_t viewId = 0;
    double timestamp = 0;
    NetArgs values;
    bool operator==(const State&) const = default;
};

struct TimeRequest {
    double clientTime = 0;
    bool operator==(const TimeRequest&) const = default;
};

struct TimeReply {
    double clientTime = 0;
    double serverTime = 0;
    bool operator==(const TimeReply&) const = default;
};

using Message =
    std::variant<Hello, Welcome, Refuse, Call, Create, Destroy, State, TimeRequest, TimeReply>;

Kind KindOf(const Message& message);
const char* KindName(Kind kind);
// The channel a message kind travels on.
uint8_t ChannelOf(Kind kind);
// Which side may send the kind.
bool SentByClient(Kind kind);
bool SentByServer(Kind kind);

// Fails (with the reason) when the message breaks a limit of the format; nothing is written then.
Result<std::vector<uint8_t>> Encode(const Message& message);
// The same into `out` (replacing what it held), whose storage a sender keeps from one message to
// the next; `out` is left empty when the message cannot be written.
Result<void> EncodeInto(const Message& message, std::vector<uint8_t>& out);
Result<void> EncodeInto(const Call& call, std::vector<uint8_t>& out);
Result<void> EncodeInto(const State& state, std::vector<uint8_t>& out);

// Checks every length, count, tag and value before it reads or allocates; fails with the reason
// and the offset. Never throws.
Result<Message> Decode(std::span<const uint8_t> bytes);

// A message decoded into storage kept from one message to the next: CALLs and STATEs, the bulk of
// a match's traffic, each have their own, whose strings and values keep their room; the other
// kinds are in `other`. Only the member of `kind` holds the message.
struct DecodedMessage {
    Kind kind = Kind::State;
    Call call;
    State state;
    Message other;
};
// Decode with the same checks, into `into`; on failure `into` holds no message of use.
Result<void> DecodeInto(std::span<const uint8_t> bytes, DecodedMessage& into);

// Up to `limit` bytes as "10 01 00 ..." with the total length, for log lines.
std::string HexDump(std::span<const uint8_t> bytes, size_t limit = 32);

}  // namespace net
}  // namespace platform
