/*
 * Turns game-server messages into bytes and back: a kind byte, then the fields, with numbers in
 * little-endian order. Encode and EncodeInto go through EncodeOne to a Writer, whose Write
 * overloads append the fields; Decode and DecodeInto use a Reader, whose cursor the ReadFields
 * overloads move through the same fields. A Write and its ReadFields therefore have to change
 * together. Both helpers keep the reason of the first failure and return false, so a chain of &&
 * stops at the first bad field. Decoding succeeds only if the fields were read and no byte is left
 * over.
 */
#include "platform/net/NetCodec.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace platform::net {
namespace {

// ---- checks shared by both directions -----------------------------------------------------------

bool ValidUtf8(std::string_view text) {
    // Takes one code point at a time. The lead byte gives the number of continuation bytes and the
    // top bits of cp, and each continuation byte adds six bits: for C3 A9, cp starts as 3 and
    // becomes 3 * 64 + 0x29 = 0xE9. Empty text is valid.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;  // continuation byte, overlong lead (C0, C1) or beyond F4
        }
        // i still stands on the lead byte, so extra + 1 bytes are needed. With only the lead of a
        // two-byte character left, n - i and extra are both 1, and the text is refused before s[i
        // + 1] is read.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Two-byte forms need no such test, as leads below C2 were refused above. E0 80 80 would
        // give 0, which belongs in a single byte.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;  // overlong
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;                                // surrogate
        // Lead F4 can still go past the end of Unicode: F4 90 80 80 gives 0x110000.
        if (cp > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

bool ValidName(std::string_view name) {
    // The size is tested first because it is sent in one byte. Blanks are allowed in a name,
    // control characters and DEL are not.
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The high bit marks an array and the low seven bits hold the element type, so 0x83 is an array of
// what 0x03 is alone.
bool IsArray(NetType t) {
    return (static_cast<uint8_t>(t) & 0x80) != 0;
}
NetType ElementOf(NetType t) {
    return static_cast<NetType>(static_cast<uint8_t>(t) & 0x7F);
}
// The two ranges differ only in the array bit; 0x00, 0x07, 0x80 and 0x87 are all refused.
bool KnownTag(uint8_t tag) {
    return (tag >= 0x01 && tag <= 0x06) || (tag >= 0x81 && tag <= 0x86);
}

// The fewest bytes one payload of an element type takes.
size_t MinPayload(NetType t) {
    // The reader weighs an array's count against this before it reserves memory. A figure above
    // the true minimum would make it refuse valid arrays; a string's 2 is the length field of an
    // empty one.
    switch (t) {
        case NetType::String:
            return 2;
        case NetType::Int:
            return 4;
        case NetType::Bool:
            return 1;
        case NetType::Float:
            return 4;
        case NetType::Vector2:
            return 8;
        case NetType::Vector3:
            return 12;
        default:
            return 2;  // an array: its count
    }
}

// ---- writing ------------------------------------------------------------------------------------

class Writer {
public:
    // Appends to the caller's vector, which must outlive the Writer. Clearing it, before the start
    // and after a failure, is left to EncodeOne.
    explicit Writer(std::vector<uint8_t>& out) : bytes(out) {}

    std::vector<uint8_t>& bytes;
    std::string error;

    // The first reason wins, as it is the nearest to the cause. Returning false lets a caller fail
    // in one statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    void U8(uint8_t v) { bytes.push_back(v); }
    // Low byte first: 1000 is 0x03E8 and goes out as E8 03.
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    bool F32(float v, const char* what) {
        // Refused here because the Reader would refuse it at the other end. The bits are then
        // copied as they are, so a finite number arrives exactly.
        if (!std::isfinite(v)) return Fail(std::string(what) + " is not a finite number");
        uint32_t raw;
        std::memcpy(&raw, &v, 4);
        U32(raw);
        return true;
    }
    bool F64(double v, const char* what) {
        if (!std::isfinite(v)) return Fail(std::string(what) + " is not a finite number");
        uint64_t raw;
        std::memcpy(&raw, &v, 8);
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(raw >> (8 * i)));
        return true;
    }
    // The length is counted in bytes, not characters, and is checked before the cast to 16 bits
    // could cut it short. Both checks precede the first write.
    bool Str(const std::string& v, const char* what) {
        if (v.size() > kMaxStringBytes)
            return Fail(std::string(what) + " has " + std::to_string(v.size()) +
                        " bytes, more than " + std::to_string(kMaxStringBytes));
        if (!ValidUtf8(v)) return Fail(std::string(what) + " is not valid UTF-8");
        U16(static_cast<uint16_t>(v.size()));
        bytes.insert(bytes.end(), v.begin(), v.end());
        return true;
    }
    // Unlike Str, the length takes a single byte.
    bool Name(const std::string& v, const char* what) {
        if (!ValidName(v))
            return Fail(std::string(what) + " '" + v + "' is not 1 to " +
                        std::to_string(kMaxNameBytes) + " printable ASCII characters");
        U8(static_cast<uint8_t>(v.size()));
        bytes.insert(bytes.end(), v.begin(), v.end());
        return true;
    }
    bool Vec2(Vector2 v, const char* what) { return F32(v.x, what) && F32(v.y, what); }
    bool Vec3(Vector3 v, const char* what) {
        return F32(v.x, what) && F32(v.y, what) && F32(v.z, what);
    }

    bool Payload(const std::string& v) { return Str(v, "a string value"); }
    bool Payload(int32_t v) {
        I32(v);
        return true;
    }
    bool Payload(bool v) {
        U8(v ? 1 : 0);
        return true;
    }
    bool Payload(float v) { return F32(v, "a float value"); }
    bool Payload(Vector2 v) { return Vec2(v, "a 2D vector value"); }
    bool Payload(Vector3 v) { return Vec3(v, "a 3D vector value"); }
    // Array elements carry no tag of their own, since the array's tag names their type: two
    // integers take a 2-byte count and 8 bytes of numbers after the tag.
    template <class T>
    bool Payload(const std::vector<T>& list) {
        if (list.size() > kMaxArrayLength)
            return Fail("an array of " + std::to_string(list.size()) + " elements, more than " +
                        std::to_string(kMaxArrayLength));
        U16(static_cast<uint16_t>(list.size()));
        // Walking a std::vector<bool> may yield a proxy in place of a bool; the cast in the call
        // makes it a plain one, so that the right Payload overload is chosen.
        for (const auto& item : list)
            if (!Payload(static_cast<const T&>(item))) return false;
        return true;
    }

    // The tag comes from Type() and the payload from the alternative held in Raw(). The two have
    // to agree, because the reader picks its payload format by the tag alone.
    bool Value(const NetValue& value) {
        U8(static_cast<uint8_t>(value.Type()));
        return std::visit([&](const auto& v) { return Payload(v); }, value.Raw());
    }

    // The count is a single byte, so the limit is checked before the cast. The values follow, each
    // with its own tag.
    bool List(const NetArgs& values, const char* what) {
        if (values.size() > kMaxValues)
            return Fail(std::string(what) + ": " + std::to_string(values.size()) +
                        " values, more than " + std::to_string(kMaxValues));
        U8(static_cast<uint8_t>(values.size()));
        for (const auto& v : values)
            if (!Value(v)) return false;
        return true;
    }

    bool Write(const Hello& m) {
        U8(static_cast<uint8_t>(Kind::Hello));
        U16(m.protocolVersion);
        U32(m.capabilities);
        return Str(m.password, "the password") && List(m.loginValues, "login values");
    }
    bool Write(const Welcome& m) {
        U8(static_cast<uint8_t>(Kind::Welcome));
        U16(m.protocolVersion);
        U32(m.capabilities);
        if (!F64(m.serverTime, "the server time")) return false;
        // ReadFields stops after the version when it differs, so nothing that would be read is
        // lost by leaving out the player id.
        if (m.protocolVersion != kProtocolVersion) return true;
        if (m.playerId < 0) return Fail("player id " + std::to_string(m.playerId) + " is negative");
        I32(m.playerId);
        return true;
    }
    bool Write(const Refuse& m) {
        U8(static_cast<uint8_t>(Kind::Refuse));
        U16(m.code);
        return Str(m.reason, "the reason");
    }
    bool Write(const Call& m) {
        // Calls may go to static views too, so only 0 is refused; creations, destructions and
        // states need an id from kFirstCreatedViewId up.
        if (m.viewId == 0) return Fail("a call needs a view id");
        U8(static_cast<uint8_t>(Kind::Call));
        U32(m.viewId);
        return Name(m.method, "the method name") && F64(m.timestamp, "the timestamp") &&
               List(m.args, "arguments");
    }
    bool Write(const Create& m) {
        if (m.viewId < kFirstCreatedViewId) return Fail("a created view id must be 1000 or more");
        U8(static_cast<uint8_t>(Kind::Create));
        U32(m.viewId);
        U8(static_cast<uint8_t>(m.ownership));
        return Name(m.templateName, "the template name") && F64(m.timestamp, "the timestamp") &&
               Vec3(m.position, "the position") && List(m.initialValues, "initial values");
    }
    bool Write(const Destroy& m) {
        if (m.viewId < kFirstCreatedViewId) return Fail("a destroyed view id must be 1000 or more");
        U8(static_cast<uint8_t>(Kind::Destroy));
        U32(m.viewId);
        return F64(m.timestamp, "the timestamp");
    }
    bool Write(const State& m) {
        if (m.viewId < kFirstCreatedViewId) return Fail("a state's view id must be 1000 or more");
        U8(static_cast<uint8_t>(Kind::State));
        U32(m.viewId);
        return F64(m.timestamp, "the timestamp") && List(m.values, "state values");
    }
    bool Write(const TimeRequest& m) {
        U8(static_cast<uint8_t>(Kind::TimeRequest));
        return F64(m.clientTime, "the client time");
    }
    bool Write(const TimeReply& m) {
        U8(static_cast<uint8_t>(Kind::TimeReply));
        return F64(m.clientTime, "the client time") && F64(m.serverTime, "the server time");
    }
};

// ---- reading ------------------------------------------------------------------------------------

class Reader {
public:
    // Reads from the caller's bytes without copying them, so they must stay alive as long as the
    // Reader does.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::string error;

    // Cannot wrap below zero, because at_ never passes the end: a read advances only after Need
    // has found enough bytes.
    size_t Left() const { return bytes_.size() - at_; }
    size_t Offset() const { return at_; }

    // The failures build their reasons out of the way of the reads, which stay small enough to
    // be inlined: a state is read in a few dozen instructions.
    [[gnu::noinline, gnu::cold]] bool Fail(const std::string& why) {
        // The offset is the cursor's place at the time of the failure, which is why several reads
        // step back before they call this.
        if (error.empty()) error = why + " at byte " + std::to_string(at_);
        return false;
    }
    [[gnu::noinline, gnu::cold]] bool Short(size_t n, const char* what) {
        return Fail(std::string(what) + " needs " + std::to_string(n) + " bytes, " +
                    std::to_string(Left()) + " left");
    }

    // Comparing with what is left avoids adding n to the cursor, so no length can overflow the
    // test. The cursor does not move on failure.
    bool Need(size_t n, const char* what) {
        if (Left() >= n) [[likely]]
            return true;
        return Short(n, what);
    }

    bool U8(uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = bytes_[at_++];
        return true;
    }
    bool U16(uint16_t& v, const char* what) {
        if (!Need(2, what)) return false;
        v = static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    bool U32(uint32_t& v, const char* what) {
        if (!Need(4, what)) return false;
        v = 0;
        // Widened before the shift: a byte of 0x80 or more moved up by 24 would not fit a signed
        // int.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return true;
    }
    bool I32(int32_t& v, const char* what) {
        uint32_t raw;
        if (!U32(raw, what)) return false;
        // Keeps the bit pattern, so FF FF FF FF becomes -1, the reverse of the Writer's cast.
        v = static_cast<int32_t>(raw);
        return true;
    }
    bool F32(float& v, const char* what) {
        uint32_t raw;
        if (!U32(raw, what)) return false;
        std::memcpy(&v, &raw, 4);
        if (!std::isfinite(v)) {
            // U32 has already moved past the number; stepping back makes the reported offset point
            // at its first byte. F64 reaches the same by advancing only after its check.
            at_ -= 4;
            return Fail(std::string(what) + " is not a finite number");
        }
        return true;
    }
    bool F64(double& v, const char* what) {
        if (!Need(8, what)) return false;
        uint64_t raw = 0;
        for (int i = 0; i < 8; ++i) raw |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
        std::memcpy(&v, &raw, 8);
        if (!std::isfinite(v)) return Fail(std::string(what) + " is not a finite number");
        at_ += 8;
        return true;
    }
    bool Str(std::string& v, const char* what) {
        // The length is held against the bytes left before the text is looked at, and v changes
        // only once the text has passed. Assigning copies the text, so v does not depend on the
        // buffer, and storage v already has can be used again.
        uint16_t n;
        if (!U16(n, what)) return false;
        if (!Need(n, what)) return false;
        std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        if (!ValidUtf8(text)) return Fail(std::string(what) + " is not valid UTF-8");
        v.assign(text);
        at_ += n;
        return true;
    }
    // A wrong length is refused on its own, before the bytes it claims are asked for. The name
    // must then pass the same ValidName test that the Writer applies.
    bool Name(std::string& v, const char* what) {
        uint8_t n;
        if (!U8(n, what)) return false;
        if (n == 0 || n > kMaxNameBytes)
            return Fail(std::string(what) + " has length " + std::to_string(n) + ", not 1 to " +
                        std::to_string(kMaxNameBytes));
        if (!Need(n, what)) return false;
        std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        if (!ValidName(text))
            return Fail(std::string(what) + " holds a byte outside printable ASCII");
        v.assign(text);
        at_ += n;
        return true;
    }
    bool Vec2(Vector2& v, const char* what) { return F32(v.x, what) && F32(v.y, what); }
    bool Vec3(Vector3& v, const char* what) {
        return F32(v.x, what) && F32(v.y, what) && F32(v.z, what);
    }

    bool Payload(std::string& v) { return Str(v, "a string value"); }
    bool Payload(int32_t& v) { return I32(v, "an integer value"); }
    bool Payload(bool& v) {
        uint8_t raw;
        if (!U8(raw, "a boolean value")) return false;
        // Only 0 and 1 are accepted, so a boolean has one encoding for each value. The cursor
        // steps back to make the offset name the bad byte.
        if (raw > 1) {
            --at_;
            return Fail("a boolean value is " + std::to_string(raw) + ", not 0 or 1");
        }
        v = raw == 1;
        return true;
    }
    bool Payload(float& v) { return F32(v, "a float value"); }
    bool Payload(Vector2& v) { return Vec2(v, "a 2D vector value"); }
    bool Payload(Vector3& v) { return Vec3(v, "a 3D vector value"); }

    // Reads the count and the elements that follow an array's tag. `out` is assigned only once
    // every element has been read, so a failure leaves it as it was.
    template <class T>
    bool Array(NetType element, NetValue& out) {
        uint16_t count;
        if (!U16(count, "an array count")) return false;
        if (count > kMaxArrayLength)
            return Fail("an array of " + std::to_string(count) + " elements, more than " +
                        std::to_string(kMaxArrayLength));
        // Stops a short message from causing a large allocation: 20 3D vectors need at least 240
        // bytes, so with 50 left the count is refused before reserve runs.
        if (static_cast<size_t>(count) * MinPayload(element) > Left())
            return Fail("an array of " + std::to_string(count) + " elements cannot fit in the " +
                        std::to_string(Left()) + " bytes left");
        std::vector<T> list;
        list.reserve(count);
        for (uint16_t i = 0; i < count; ++i) {
            T item{};
            if (!Payload(item)) return false;
            list.push_back(std::move(item));
        }
        out = NetValue(std::move(list));
        return true;
    }

    // std::vector<bool> has no element references.
    bool BoolArray(NetValue& out) {
        uint16_t count;
        if (!U16(count, "an array count")) return false;
        if (count > kMaxArrayLength)
            return Fail("an array of " + std::to_string(count) + " elements, more than " +
                        std::to_string(kMaxArrayLength));
        // A boolean takes exactly one byte, so the count is itself the size needed.
        if (count > Left())
            return Fail("an array of " + std::to_string(count) + " elements cannot fit in the " +
                        std::to_string(Left()) + " bytes left");
        std::vector<bool> list;
        list.reserve(count);
        for (uint16_t i = 0; i < count; ++i) {
            bool item = false;
            if (!Payload(item)) return false;
            list.push_back(item);
        }
        out = NetValue(std::move(list));
        return true;
    }

    template <class T>
    bool Single(NetValue& out) {
        T v{};
        if (!Payload(v)) return false;
        out = NetValue(std::move(v));
        return true;
    }

    // The next value, made in place at the end of `out`.
    bool ValueInto(NetArgs& out) {
        uint8_t tag;
        if (!U8(tag, "a type tag")) return false;
        // The argument's type selects the Payload overload and its value is only a placeholder.
        // Nothing is added to `out` unless the payload was read.
        auto single = [&](auto v) {
            if (!Payload(v)) return false;
            out.emplace_back(v);
            return true;
        };
        // The tag has not been checked yet. One that names no type falls to the default case,
        // where Value reports it.
        switch (static_cast<NetType>(tag)) {
            case NetType::Vector3:
                return single(Vector3{});
            case NetType::Vector2:
                return single(Vector2{});
            case NetType::Float:
                return single(0.0f);
            case NetType::Int:
                return single(int32_t{0});
            case NetType::Bool:
                return single(false);
            default:
                break;
        }
        // Strings and arrays, and what is not a type.
        --at_;
        // The cursor is back on the tag, because Value reads it for itself.
        NetValue v;
        if (!Value(v)) return false;
        out.push_back(std::move(v));
        return true;
    }

    bool Value(NetValue& out) {
        uint8_t tag;
        if (!U8(tag, "a type tag")) return false;
        // Refusing unknown tags first means that the two switches below see only known ones. A new
        // type needs a range here, a case in both switches and a figure in MinPayload.
        if (!KnownTag(tag)) {
            --at_;
            return Fail("unknown type tag 0x" + Hex(tag));
        }
        auto type = static_cast<NetType>(tag);
        // The array bit is removed to choose the element type. Booleans have a reader of their
        // own; the others share the Array template.
        if (IsArray(type)) {
            NetType element = ElementOf(type);
            switch (element) {
                case NetType::String:
                    return Array<std::string>(element, out);
                case NetType::Int:
                    return Array<int32_t>(element, out);
                case NetType::Bool:
                    return BoolArray(out);
                case NetType::Float:
                    return Array<float>(element, out);
                case NetType::Vector2:
                    return Array<Vector2>(element, out);
                case NetType::Vector3:
                    return Array<Vector3>(element, out);
                default:
                    return Fail("unknown array element type");
            }
        }
        switch (type) {
            case NetType::String:
                return Single<std::string>(out);
            case NetType::Int:
                return Single<int32_t>(out);
            case NetType::Bool:
                return Single<bool>(out);
            case NetType::Float:
                return Single<float>(out);
            case NetType::Vector2:
                return Single<Vector2>(out);
            case NetType::Vector3:
                return Single<Vector3>(out);
            default:
                return Fail("unknown type tag 0x" + Hex(tag));
        }
    }

    // Reads the one-byte count and then that many tagged values. After a failure `out` holds the
    // values read so far, so it is of use only when this returns true.
    bool List(NetArgs& out, const char* what) {
        uint8_t count;
        if (!U8(count, what)) return false;
        if (count > kMaxValues)
            return Fail(std::string(what) + ": " + std::to_string(count) + " values, more than " +
                        std::to_string(kMaxValues));
        // Every typed value takes at least two bytes.
        if (static_cast<size_t>(count) * 2 > Left())
            return Fail(std::string(what) + ": " + std::to_string(count) +
                        " values cannot fit in the " + std::to_string(Left()) + " bytes left");
        // Clearing keeps the vector's capacity, so a list that is decoded into repeatedly need not
        // allocate each time.
        out.clear();
        out.reserve(count);
        for (uint8_t i = 0; i < count; ++i)
            if (!ValueInto(out)) return false;
        return true;
    }

    // The fields after the version of a HELLO or WELCOME of another version are not ours to read.
    bool SkipRest() {
        at_ = bytes_.size();
        return true;
    }

    // Bytes after the last field mean that the two ends disagree about the format, so the message
    // is refused even though its fields were readable.
    bool End() {
        if (Left() != 0) return Fail(std::to_string(Left()) + " bytes left after the last field");
        return true;
    }

    static std::string Hex(uint8_t v) {
        static const char* digits = "0123456789abcdef";
        return {digits[v >> 4], digits[v & 15]};
    }

private:
    std::span<const uint8_t> bytes_;
    // Index of the next unread byte; equal to the size once all is read.
    size_t at_ = 0;
};

}  // namespace

// The last branch takes whatever is not listed, so an alternative added to Message would be
// reported as TimeReply until it gets a branch here.
Kind KindOf(const Message& message) {
    return std::visit(
        [](const auto& m) -> Kind {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>)
                return Kind::Hello;
            else if constexpr (std::is_same_v<M, Welcome>)
                return Kind::Welcome;
            else if constexpr (std::is_same_v<M, Refuse>)
                return Kind::Refuse;
            else if constexpr (std::is_same_v<M, Call>)
                return Kind::Call;
            else if constexpr (std::is_same_v<M, Create>)
                return Kind::Create;
            else if constexpr (std::is_same_v<M, Destroy>)
                return Kind::Destroy;
            else if constexpr (std::is_same_v<M, State>)
                return Kind::State;
            else if constexpr (std::is_same_v<M, TimeRequest>)
                return Kind::TimeRequest;
            else
                return Kind::TimeReply;
        },
        message);
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Hello:
            return "HELLO";
        case Kind::Welcome:
            return "WELCOME";
        case Kind::Refuse:
            return "REFUSE";
        case Kind::Call:
            return "CALL";
        case Kind::Create:
            return "CREATE";
        case Kind::Destroy:
            return "DESTROY";
        case Kind::State:
            return "STATE";
        case Kind::TimeRequest:
            return "TIME_REQUEST";
        case Kind::TimeReply:
            return "TIME_REPLY";
    }
    // Reached by a number cast to Kind that names none of them.
    return "?";
}

uint8_t ChannelOf(Kind kind) {
    // States travel on a channel of their own; other kinds share the reliable one, so a kind added
    // later goes there unless it is listed here.
    return kind == Kind::State ? kStateChannel : kReliableChannel;
}

bool SentByClient(Kind kind) {
    // Calls and states go both ways, so they pass this test and the one for the server. HELLO and
    // TIME_REQUEST pass only here.
    return kind == Kind::Hello || kind == Kind::Call || kind == Kind::State ||
           kind == Kind::TimeRequest;
}

bool SentByServer(Kind kind) {
    // Written as an exclusion, so a new kind counts as sent by the server until it is named here,
    // and not as sent by the client.
    return kind != Kind::Hello && kind != Kind::TimeRequest;
}

namespace {

// Replaces what `out` held. On failure it is left empty, so half a message cannot be sent by
// mistake, and its capacity stays for the next use.
template <class M>
Result<void> EncodeOne(const M& message, Kind kind, std::vector<uint8_t>& out) {
    out.clear();
    Writer w(out);
    if (!w.Write(message)) {
        out.clear();
        return Error{std::string(KindName(kind)) + ": " + w.error};
    }
    // Each field may be within its own limit and the sum still too large, which is known only
    // after everything is written.
    if (out.size() > kMaxMessageBytes) {
        // Kept for the error text, as clearing sets the size to 0.
        size_t size = out.size();
        out.clear();
        return Error{std::string(KindName(kind)) + ": " + std::to_string(size) +
                     " bytes, more than the largest message of " +
                     std::to_string(kMaxMessageBytes)};
    }
    return {};
}

// The fields after the kind, read into `m`; false with the reader's error.
bool ReadFields(Reader& r, Hello& m) {
    if (!r.U16(m.protocolVersion, "the protocol version")) return false;
    // Another version is a success with only protocolVersion filled in, so that the caller can see
    // the mismatch. The version has to be checked before any other field is used.
    if (m.protocolVersion != kProtocolVersion) return r.SkipRest();
    return r.U32(m.capabilities, "the capabilities") && r.Str(m.password, "the password") &&
           r.List(m.loginValues, "login values");
}
bool ReadFields(Reader& r, Welcome& m) {
    if (!r.U16(m.protocolVersion, "the protocol version")) return false;
    if (m.protocolVersion != kProtocolVersion) return r.SkipRest();
    if (!r.U32(m.capabilities, "the capabilities") || !r.F64(m.serverTime, "the server time") ||
        !r.I32(m.playerId, "the player id"))
        return false;
    // A negative id is refused here, so a welcome of our version that decodes always has an id
    // from 0 up.
    if (m.playerId < 0) return r.Fail("player id " + std::to_string(m.playerId) + " is negative");
    return true;
}
bool ReadFields(Reader& r, Refuse& m) {
    return r.U16(m.code, "the refuse code") && r.Str(m.reason, "the reason");
}
// Fills the message field by field, so after a failure the earlier fields are new and the later
// ones still hold what was there.
bool ReadFields(Reader& r, Call& m) {
    if (!r.U32(m.viewId, "the view id")) return false;
    if (m.viewId == 0) return r.Fail("view id 0");
    return r.Name(m.method, "the method name") && r.F64(m.timestamp, "the timestamp") &&
           r.List(m.args, "arguments");
}
bool ReadFields(Reader& r, Create& m) {
    if (!r.U32(m.viewId, "the view id")) return false;
    if (m.viewId < kFirstCreatedViewId)
        return r.Fail("created view id " + std::to_string(m.viewId) + " is below 1000");
    // Read as a plain byte and checked before the cast, so that m.ownership never gets a value
    // outside the enum.
    uint8_t ownership;
    if (!r.U8(ownership, "the ownership")) return false;
    if (ownership > 1) return r.Fail("ownership " + std::to_string(ownership) + " is not 0 or 1");
    m.ownership = static_cast<Ownership>(ownership);
    return r.Name(m.templateName, "the template name") && r.F64(m.timestamp, "the timestamp") &&
           r.Vec3(m.position, "the position") && r.List(m.initialValues, "initial values");
}
bool ReadFields(Reader& r, Destroy& m) {
    if (!r.U32(m.viewId, "the view id")) return false;
    // Static views are never destroyed by a peer.
    if (m.viewId < kFirstCreatedViewId)
        return r.Fail("destroy of static view " + std::to_string(m.viewId));
    return r.F64(m.timestamp, "the timestamp");
}
bool ReadFields(Reader& r, State& m) {
    if (!r.U32(m.viewId, "the view id")) return false;
    // Static views carry calls only.
    if (m.viewId < kFirstCreatedViewId)
        return r.Fail("state for static view " + std::to_string(m.viewId));
    return r.F64(m.timestamp, "the timestamp") && r.List(m.values, "state values");
}
bool ReadFields(Reader& r, TimeRequest& m) {
    return r.F64(m.clientTime, "the client time");
}
bool ReadFields(Reader& r, TimeReply& m) {
    return r.F64(m.clientTime, "the client time") && r.F64(m.serverTime, "the server time");
}

// A rarer kind, read into a fresh message of its own.
template <class M>
bool ReadOther(Reader& r, Message& other) {
    // emplace destroys the previous message and builds a default one, so fields that are not read
    // keep their defaults and not values from an earlier message.
    return ReadFields(r, other.emplace<M>());
}

}  // namespace

Result<std::vector<uint8_t>> Encode(const Message& message) {
    std::vector<uint8_t> bytes;
    // Room to start with, not a limit; the vector grows for longer messages.
    bytes.reserve(64);
    if (auto written = EncodeInto(message, bytes); !written) return Error{written.ErrorMessage()};
    return bytes;
}

Result<void> EncodeInto(const Message& message, std::vector<uint8_t>& out) {
    // The visit hands EncodeOne the concrete type, which selects the Write overload; KindOf only
    // supplies the name for error texts.
    return std::visit([&](const auto& m) { return EncodeOne(m, KindOf(message), out); }, message);
}

// Takes the call directly, so a caller can keep one Call and one buffer and fill them again
// without building a Message. The overload for State does the same.
Result<void> EncodeInto(const Call& call, std::vector<uint8_t>& out) {
    return EncodeOne(call, Kind::Call, out);
}

Result<void> EncodeInto(const State& state, std::vector<uint8_t>& out) {
    return EncodeOne(state, Kind::State, out);
}

// On success into.kind tells which slot is current: `call`, `state`, or `other` for the remaining
// kinds. The kind is set last, so after a failure it still names the earlier message while a slot
// may be partly overwritten; `into` must not be used then.
Result<void> DecodeInto(std::span<const uint8_t> bytes, DecodedMessage& into) {
    if (bytes.empty()) return Error{"an empty message"};
    if (bytes.size() > kMaxMessageBytes)
        return Error{std::to_string(bytes.size()) + " bytes, more than the largest message of " +
                     std::to_string(kMaxMessageBytes)};
    Reader r(bytes);
    uint8_t kind = 0;
    // The result can be ignored, as the empty message was refused above and one byte is there.
    r.U8(kind, "the kind");
    bool read = false;
    switch (static_cast<Kind>(kind)) {
        case Kind::Call:
            // Calls and states are read into slots that outlive the message, so their strings and
            // lists can reuse storage, unlike the kinds that ReadOther builds anew.
            read = ReadFields(r, into.call);
            break;
        case Kind::State:
            read = ReadFields(r, into.state);
            break;
        case Kind::Hello:
            read = ReadOther<Hello>(r, into.other);
            break;
        case Kind::Welcome:
            read = ReadOther<Welcome>(r, into.other);
            break;
        case Kind::Refuse:
            read = ReadOther<Refuse>(r, into.other);
            break;
        case Kind::Create:
            read = ReadOther<Create>(r, into.other);
            break;
        case Kind::Destroy:
            read = ReadOther<Destroy>(r, into.other);
            break;
        case Kind::TimeRequest:
            read = ReadOther<TimeRequest>(r, into.other);
            break;
        case Kind::TimeReply:
            read = ReadOther<TimeReply>(r, into.other);
            break;
        default:
            return Error{"unknown message kind 0x" + Reader::Hex(kind)};
    }
    // End runs only if the fields were read. Whichever of the two failed has set r.error.
    if (!read || !r.End()) return Error{r.error};
    into.kind = static_cast<Kind>(kind);
    return {};
}

Result<Message> Decode(std::span<const uint8_t> bytes) {
    DecodedMessage decoded;
    if (auto read = DecodeInto(bytes, decoded); !read) return Error{read.ErrorMessage()};
    // The slot is chosen by kind, because `other` holds nothing of a call or a state.
    switch (decoded.kind) {
        case Kind::Call:
            return Message(std::move(decoded.call));
        case Kind::State:
            return Message(std::move(decoded.state));
        default:
            return std::move(decoded.other);
    }
}

// Shows at most `limit` bytes but always gives the full size: 01 02 03 with a limit of 2 gives "01
// 02 ... (3 bytes)".
std::string HexDump(std::span<const uint8_t> bytes, size_t limit) {
    std::string out;
    size_t shown = std::min(bytes.size(), limit);
    // Three characters for each byte, two digits and a blank, plus room for the tail.
    out.reserve(shown * 3 + 24);
    for (size_t i = 0; i < shown; ++i) {
        if (i) out += ' ';
        out += Reader::Hex(bytes[i]);
    }
    if (shown < bytes.size()) out += " ...";
    out += " (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

}  // namespace platform::net
