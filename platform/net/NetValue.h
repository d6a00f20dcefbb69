#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/BlockPool.h"

namespace platform {

// Type tags of the wire (docs/protocol.md); an array is its element's tag plus kArray.
enum class NetType : uint8_t {
    String = 0x01,
    Int = 0x02,
    Bool = 0x03,
    Float = 0x04,
    Vector2 = 0x05,
    Vector3 = 0x06,
    StringArray = 0x81,
    IntArray = 0x82,
    BoolArray = 0x83,
    FloatArray = 0x84,
    Vector2Array = 0x85,
    Vector3Array = 0x86,
};

const char* NetTypeName(NetType type);

// One typed value of a remote call, a creation or a state.
class NetValue {
public:
    using Storage = std::variant<std::string, int32_t, bool, float, Vector2, Vector3,
                                 std::vector<std::string>, std::vector<int32_t>, std::vector<bool>,
                                 std::vector<float>, std::vector<Vector2>, std::vector<Vector3>>;

    NetValue() : value_(int32_t{0}) {}
    NetValue(std::string v) : value_(std::move(v)) {}
    NetValue(std::string_view v) : value_(std::string(v)) {}
    NetValue(const char* v) : value_(std::string(v)) {}
    NetValue(int32_t v) : value_(v) {}
    NetValue(bool v) : value_(v) {}
    NetValue(float v) : value_(v) {}
    // Floats travel in single precision.
    NetValue(double v) : value_(static_cast<float>(v)) {}
    NetValue(Vector2 v) : value_(v) {}
    NetValue(Vector3 v) : value_(v) {}
    NetValue(std::vector<std::string> v) : value_(std::move(v)) {}
    NetValue(std::vector<int32_t> v) : value_(std::move(v)) {}
    NetValue(std::vector<bool> v) : value_(std::move(v)) {}
    NetValue(std::vector<float> v) : value_(std::move(v)) {}
    NetValue(std::vector<Vector2> v) : value_(std::move(v)) {}
    NetValue(std::vector<Vector3> v) : value_(std::move(v)) {}

    NetType Type() const;
    const Storage& Raw() const { return value_; }

    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value_);
    }
    // The value as T; a default T when it holds another type (handlers check types first).
    template <class T>
    const T& As() const {
        if (const T* v = std::get_if<T>(&value_)) return *v;
        static const T none{};
        return none;
    }

    const std::string& String() const { return As<std::string>(); }
    int32_t Int() const { return As<int32_t>(); }
    bool Bool() const { return As<bool>(); }
    float Float() const { return As<float>(); }
    Vector2 Vec2() const { return As<Vector2>(); }
    Vector3 Vec3() const { return As<Vector3>(); }

    bool operator==(const NetValue& other) const { return value_ == other.value_; }

private:
    Storage value_;
};

// The values of a call, a creation or a state; from the connection's block pool, so that a
// match's steady traffic (states in, calls both ways) allocates nothing once warm.
using NetArgs = std::vector<NetValue, PoolAllocator<NetValue>>;
using NetSignature = std::vector<NetType>;

// The wire type of a C++ parameter type, for typed handlers.
template <class T>
struct NetTypeOf;
template <>
struct NetTypeOf<std::string> {
    static constexpr NetType value = NetType::String;
};
template <>
struct NetTypeOf<int32_t> {
    static constexpr NetType value = NetType::Int;
};
template <>
struct NetTypeOf<bool> {
    static constexpr NetType value = NetType::Bool;
};
template <>
struct NetTypeOf<float> {
    static constexpr NetType value = NetType::Float;
};
template <>
struct NetTypeOf<Vector2> {
    static constexpr NetType value = NetType::Vector2;
};
template <>
struct NetTypeOf<Vector3> {
    static constexpr NetType value = NetType::Vector3;
};
template <>
struct NetTypeOf<std::vector<std::string>> {
    static constexpr NetType value = NetType::StringArray;
};
template <>
struct NetTypeOf<std::vector<int32_t>> {
    static constexpr NetType value = NetType::IntArray;
};
template <>
struct NetTypeOf<std::vector<bool>> {
    static constexpr NetType value = NetType::BoolArray;
};
template <>
struct NetTypeOf<std::vector<float>> {
    static constexpr NetType value = NetType::FloatArray;
};
template <>
struct NetTypeOf<std::vector<Vector2>> {
    static constexpr NetType value = NetType::Vector2Array;
};
template <>
struct NetTypeOf<std::vector<Vector3>> {
    static constexpr NetType value = NetType::Vector3Array;
};

// "(s, i, b)" style text of a signature or of the types of some values, for log lines.
std::string DescribeTypes(const NetSignature& types);
std::string DescribeTypes(const NetArgs& values);
// A value as short text for tests and diagnostics; never used for login values.
std::string DescribeValue(const NetValue& value);

}  // namespace platform
