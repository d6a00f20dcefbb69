#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/net/BlockPool.h"
#include "platform/net/NetCodec.h"

using namespace platform;
using namespace platform::net;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encoded(const Message& message) {
    auto bytes = Encode(message);
    EXPECT_TRUE(bytes.Ok()) << (bytes.Ok() ? "" : bytes.ErrorMessage());
    return bytes.Ok() ? bytes.Value() : Bytes{};
}

// Little builders for hand-made (and broken) messages.
void U8(Bytes& b, uint8_t v) {
    b.push_back(v);
}
void U16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void U32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void F64(Bytes& b, double v) {
    uint64_t raw;
    std::memcpy(&raw, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(raw >> (8 * i)));
}
void F32(Bytes& b, float v) {
    uint32_t raw;
    std::memcpy(&raw, &v, 4);
    U32(b, raw);
}
void Name(Bytes& b, const std::string& n) {
    U8(b, static_cast<uint8_t>(n.size()));
    b.insert(b.end(), n.begin(), n.end());
}
// A CALL header on view 1 up to (not including) the argument count.
Bytes CallHead(const std::string& method = "Test") {
    Bytes b;
    U8(b, 0x10);
    U32(b, 1);
    Name(b, method);
    F64(b, 1.0);
    return b;
}

TEST(NetCodecTest, CallMatchesTheExampleOfTheProtocolDocument) {
    Bytes expected = {0x10, 0x01, 0x00, 0x00, 0x00, 0x0b, 'C',  'o',  'n',  'n',  'e',  'c',
                      't',  'R',  'o',  'o',  'm',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x29,
                      0x40, 0x02, 0x02, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(Encoded(Call{1, "ConnectRoom", 12.5, {7, ""}}), expected);
}

TEST(NetCodecTest, EveryKindAndEveryValueTypeRoundTrips) {
    NetArgs allTypes = {
        "texto é ü 漢",
        int32_t{-2147483647 - 1},
        true,
        false,
        -0.5f,
        Vector2{1.5f, -2.25f},
        Vector3{1, 2, -3},
        std::vector<std::string>{"a", "", "ç"},
        std::vector<int32_t>{3, 7, -1},
        std::vector<bool>{true, false, true},
        std::vector<float>{0.2f},
        std::vector<Vector2>{{1, 2}},
        std::vector<Vector3>{},
    };
    std::vector<Message> messages = {
        Hello{kProtocolVersion, 0, "", {"1", "Nick", 120, "", 0, "Bearer token", ""}},
        Welcome{kProtocolVersion, 0, 1234.5, 7},
        Refuse{71, "full"},
        Call{1, "OnlyArgs", 3.25, allTypes},
        Call{1000, "NoArgs", 0, {}},
        Create{1000, Ownership::Owner, "Player", 9.5, Vector3{1, 2, 0}, allTypes},
        Create{4000000000u, Ownership::Copy, "[Object] Room", 0, {}, {7}},
        Destroy{1001, 2.0},
        State{1001, 5.5, {Vector3{1, 2, 0}, Vector3{0.5f, 0, 0}}},
        TimeRequest{77.0},
        TimeReply{77.0, 1077.5},
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(KindName(KindOf(message)));
        Bytes bytes = Encoded(message);
        auto decoded = Decode(bytes);
        ASSERT_TRUE(decoded.Ok()) << decoded.ErrorMessage();
        EXPECT_EQ(decoded.Value(), message);
        EXPECT_EQ(Encoded(decoded.Value()), bytes);
    }
}

// Decoded one after the other into the same storage, as the connection decodes them, each
// message reads as itself: nothing of the one before it stays, after one that failed half-way
// either.
TEST(NetCodecTest, MessagesDecodedIntoTheSameStorageEachReadAsThemselves) {
    const Message sequence[] = {
        State{1001, 1, {Vector3{1, 2, 0}, Vector3{0.5f, 0, 0}, 7}},
        Call{1, "AMethodWithALongerName", 2, {"a string longer than a short one", 3, true}},
        Call{1000, "Short", 3, {}},
        State{1002, 4, {Vector3{4, 5, 0}}},
        Create{1003, Ownership::Copy, "Player", 5, {1, 2, 0}, {"Ann", 7}},
        Call{1003, "Again", 6, {std::vector<int32_t>{1, 2}}},
        Destroy{1003, 7},
        State{1001, 8, {}},
    };
    DecodedMessage into;
    for (const Message& message : sequence) {
        SCOPED_TRACE(KindName(KindOf(message)));
        Bytes bytes = Encoded(message);
        // A broken one first, read into the same storage.
        Bytes broken(bytes.begin(), bytes.end() - 1);
        EXPECT_FALSE(DecodeInto(broken, into).Ok());
        auto read = DecodeInto(bytes, into);
        ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
        ASSERT_EQ(into.kind, KindOf(message));
        if (into.kind == Kind::Call)
            EXPECT_EQ(Message(into.call), message);
        else if (into.kind == Kind::State)
            EXPECT_EQ(Message(into.state), message);
        else
            EXPECT_EQ(into.other, message);
    }
}

// The pool hands a block back out once it is given back, so steady traffic makes no new slabs;
// a block it never handed out goes back to the system, and one above its largest class comes
// from the system.
TEST(BlockPoolTest, GivenBackBlocksServeTheNextAndForeignOnesGoToTheSystem) {
    void* first = BlockPool::Allocate(100);
    ASSERT_NE(first, nullptr);
    BlockPool::Free(first);
    const size_t slabs = BlockPool::SlabBytes();
    for (int i = 0; i < 10000; ++i) {
        void* block = BlockPool::Allocate(100);
        std::memset(block, 0xab, 100);
        BlockPool::Free(block);
    }
    EXPECT_EQ(BlockPool::SlabBytes(), slabs);
    BlockPool::Free(std::malloc(64));
    void* big = BlockPool::Allocate(size_t{1} << 21);
    ASSERT_NE(big, nullptr);
    std::memset(big, 0, size_t{1} << 21);
    BlockPool::Free(big);
    BlockPool::Free(nullptr);
}

// What follows the version of a HELLO or WELCOME of another version is that version's layout:
// the message reads as its version alone, so the peer can be refused as incompatible.
TEST(NetCodecTest, AHandshakeOfAnotherVersionReadsAsItsVersionAlone) {
    Bytes v1Welcome = Encoded(Welcome{1, 0, 1234.5, 7});
    EXPECT_EQ(v1Welcome.size(), 1u + 2 + 4 + 8) << "a version-1 welcome has no player id";
    std::vector<Bytes> inputs = {
        v1Welcome, {0x02, 0x03, 0x00, 0xde, 0xad}, {0x01, 0x09, 0x00}, {0x01, 0x01, 0x00, 0x01}};
    std::vector<Message> expected = {Welcome{1, 0, 0, 0}, Welcome{3, 0, 0, 0}, Hello{9, 0, "", {}},
                                     Hello{1, 0, "", {}}};
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        auto decoded = Decode(inputs[i]);
        ASSERT_TRUE(decoded.Ok()) << decoded.ErrorMessage();
        EXPECT_EQ(decoded.Value(), expected[i]);
    }
    // Its own version is read whole.
    EXPECT_FALSE(Decode(Bytes{0x02, 0x02, 0x00, 0xde, 0xad}).Ok());
}

TEST(NetCodecTest, EveryTruncationOfAValidMessageIsRejected) {
    Bytes full =
        Encoded(Create{1000,
                       Ownership::Owner,
                       "Player",
                       9.5,
                       Vector3{1, 2, 0},
                       {"name", 7, std::vector<std::string>{"x", "yz"}, Vector3{1, 1, 1}, true}});
    for (size_t length = 0; length < full.size(); ++length) {
        auto decoded = Decode(std::span<const uint8_t>(full.data(), length));
        EXPECT_FALSE(decoded.Ok()) << "a prefix of " << length << " bytes decoded";
    }
}

struct BadCase {
    const char* name;
    Bytes bytes;
    const char* reasonPart;
};

std::vector<BadCase> BadMessages() {
    std::vector<BadCase> cases;
    auto withArgs = [](std::initializer_list<uint8_t> args) {
        Bytes b = CallHead();
        b.insert(b.end(), args);
        return b;
    };
    cases.push_back({"empty", {}, "empty"});
    cases.push_back({"unknown kind", {0x7f}, "unknown message kind 0x7f"});
    cases.push_back({"unknown type tag", withArgs({1, 0x07, 0, 0, 0, 0}), "unknown type tag 0x07"});
    cases.push_back({"nested array tag", withArgs({1, 0x80, 0, 0}), "unknown type tag 0x80"});
    cases.push_back(
        {"array tag past the last", withArgs({1, 0x87, 0, 0}), "unknown type tag 0x87"});
    cases.push_back({"boolean 2", withArgs({1, 0x03, 2}), "not 0 or 1"});
    cases.push_back({"too many arguments", withArgs({65}), "more than 64"});
    cases.push_back(
        {"argument count beyond the bytes", withArgs({20, 0x02, 1, 0, 0, 0}), "cannot fit"});
    cases.push_back(
        {"array longer than the limit", withArgs({1, 0x82, 0x89, 0x13}), "more than 4096"});
    cases.push_back(
        {"array count beyond the bytes", withArgs({1, 0x82, 100, 0, 1, 0, 0, 0}), "cannot fit"});
    cases.push_back(
        {"string length beyond the bytes", withArgs({1, 0x01, 50, 0, 'a', 'b'}), "needs 50 bytes"});
    cases.push_back({"invalid UTF-8", withArgs({1, 0x01, 2, 0, 0xc3, 0x28}), "UTF-8"});
    cases.push_back({"overlong UTF-8", withArgs({1, 0x01, 2, 0, 0xc0, 0xaf}), "UTF-8"});
    cases.push_back({"UTF-8 surrogate", withArgs({1, 0x01, 3, 0, 0xed, 0xa0, 0x80}), "UTF-8"});
    {
        Bytes b = CallHead();
        U8(b, 1);
        U8(b, 0x04);
        F32(b, std::numeric_limits<float>::quiet_NaN());
        cases.push_back({"NaN float", b, "finite"});
    }
    {
        Bytes b = CallHead();
        U8(b, 1);
        U8(b, 0x06);
        F32(b, 1);
        F32(b, std::numeric_limits<float>::infinity());
        F32(b, 1);
        cases.push_back({"infinite vector part", b, "finite"});
    }
    {
        Bytes b;
        U8(b, 0x10);
        U32(b, 1);
        Name(b, "Test");
        F64(b, std::nan(""));
        U8(b, 0);
        cases.push_back({"NaN timestamp", b, "finite"});
    }
    cases.push_back({"trailing bytes", withArgs({0, 0xff}), "1 bytes left after the last field"});
    {
        Bytes b;
        U8(b, 0x10);
        U32(b, 0);
        Name(b, "Test");
        F64(b, 0);
        U8(b, 0);
        cases.push_back({"view 0", b, "view id 0"});
    }
    {
        Bytes b;
        U8(b, 0x10);
        U32(b, 1);
        U8(b, 0);
        cases.push_back({"empty method name", b, "length 0"});
    }
    {
        Bytes b;
        U8(b, 0x10);
        U32(b, 1);
        Name(b, std::string(65, 'x'));
        cases.push_back({"method name too long", b, "length 65"});
    }
    {
        Bytes b;
        U8(b, 0x10);
        U32(b, 1);
        Name(b, "Bad\nName");
        F64(b, 0);
        U8(b, 0);
        cases.push_back({"method name with a control byte", b, "printable"});
    }
    {
        Bytes b;
        U8(b, 0x11);
        U32(b, 999);
        cases.push_back({"created view below 1000", b, "below 1000"});
    }
    {
        Bytes b;
        U8(b, 0x11);
        U32(b, 1000);
        U8(b, 2);
        cases.push_back({"ownership 2", b, "ownership 2"});
    }
    // Static views are never destroyed or written by a peer.
    {
        Bytes b;
        U8(b, 0x12);
        U32(b, 1);
        F64(b, 0);
        cases.push_back({"destroy of a static view", b, "destroy of static view 1"});
    }
    {
        Bytes b;
        U8(b, 0x13);
        U32(b, 999);
        F64(b, 0);
        U8(b, 0);
        cases.push_back({"state for a static view", b, "state for static view 999"});
    }
    {
        Bytes b;
        U8(b, 0x02);
        U16(b, kProtocolVersion);
        U32(b, 0);
        F64(b, 1);
        U32(b, 0xffffffffu);
        cases.push_back({"negative player id", b, "player id -1 is negative"});
    }
    {
        Bytes b;
        U8(b, 0x02);
        U16(b, kProtocolVersion);
        U32(b, 0);
        F64(b, 1);
        cases.push_back({"welcome without the player id", b, "the player id"});
    }
    {
        Bytes b = CallHead();
        U8(b, 1);
        U8(b, 0x01);
        U16(b, 0);
        b.resize(kMaxMessageBytes + 1, 0);
        cases.push_back({"larger than the largest message", b, "more than the largest message"});
    }
    return cases;
}

TEST(NetCodecTest, MalformedMessagesAreRejectedWithTheirReason) {
    for (const auto& c : BadMessages()) {
        SCOPED_TRACE(c.name);
        auto decoded = Decode(c.bytes);
        ASSERT_FALSE(decoded.Ok());
        EXPECT_NE(decoded.ErrorMessage().find(c.reasonPart), std::string::npos)
            << decoded.ErrorMessage();
    }
}

TEST(NetCodecTest, EncodingRefusesWhatTheFormatCannotCarry) {
    struct Case {
        const char* name;
        Message message;
    };
    std::vector<Case> cases = {
        {"65 arguments", Call{1, "Test", 0, NetArgs(65, NetValue(1))}},
        {"string over 65535 bytes", Call{1, "Test", 0, {std::string(65536, 'a')}}},
        {"invalid UTF-8", Call{1, "Test", 0, {std::string("\xff")}}},
        {"NaN float", Call{1, "Test", 0, {std::numeric_limits<float>::quiet_NaN()}}},
        {"array over 4096", Call{1, "Test", 0, {std::vector<int32_t>(4097, 1)}}},
        {"empty method", Call{1, "", 0, {}}},
        {"view 0", Call{0, "Test", 0, {}}},
        {"created view below 1000", Create{5, Ownership::Copy, "Room", 0, {}, {}}},
        {"destroy of a static view", Destroy{1, 0}},
        {"state for a static view", State{999, 0, {}}},
        {"negative player id", Welcome{kProtocolVersion, 0, 1, -1}},
        {"message over 128 KiB",
         Call{1, "Test", 0, {std::string(65535, 'a'), std::string(65535, 'b')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Encode(c.message).Ok());
    }
}

TEST(NetCodecTest, HexDumpShowsAtMostTheFirstBytesAndTheLength) {
    Bytes bytes(40, 0xab);
    bytes[0] = 0x10;
    std::string dump = HexDump(bytes);
    EXPECT_EQ(dump.rfind("10 ab ab", 0), 0u);
    EXPECT_NE(dump.find("... (40 bytes)"), std::string::npos);
    EXPECT_EQ(HexDump(Bytes{0x01, 0x02}), "01 02 (2 bytes)");
}

}  // namespace
