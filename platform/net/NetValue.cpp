/*
 * Turns network values and their types into short text, and finds the wire type of a value from
 * the variant alternative it holds. Descriptions of argument lists reduce each value to its type,
 * then share the signature formatter. Descriptions of single values visit the variant and pick an
 * overload by the held C++ type.
 */
#include "platform/net/NetValue.h"

#include <sstream>

namespace platform {

const char* NetTypeName(NetType type) {
    switch (type) {
        case NetType::String:
            return "s";
        case NetType::Int:
            return "i";
        case NetType::Bool:
            return "b";
        case NetType::Float:
            return "f";
        case NetType::Vector2:
            return "v2";
        case NetType::Vector3:
            return "v3";
        case NetType::StringArray:
            return "s[]";
        case NetType::IntArray:
            return "i[]";
        case NetType::BoolArray:
            return "b[]";
        case NetType::FloatArray:
            return "f[]";
        case NetType::Vector2Array:
            return "v2[]";
        case NetType::Vector3Array:
            return "v3[]";
    }
    // Reached by a number cast to NetType that matches no enumerator, such as 0x07.
    return "?";
}

NetType NetValue::Type() const {
    // Must keep the order of Storage's alternatives: the assert below compares only the counts, so
    // two swapped entries would still compile.
    static constexpr NetType kByIndex[] = {
        NetType::String,    NetType::Int,        NetType::Bool,         NetType::Float,
        NetType::Vector2,   NetType::Vector3,    NetType::StringArray,  NetType::IntArray,
        NetType::BoolArray, NetType::FloatArray, NetType::Vector2Array, NetType::Vector3Array,
    };
    static_assert(std::size(kByIndex) == std::variant_size_v<Storage>);
    return kByIndex[value_.index()];
}

std::string DescribeTypes(const NetSignature& types) {
    std::string out = "(";
    for (size_t i = 0; i < types.size(); ++i) {
        // String then Int gives "(s, i)"; an empty signature gives "()".
        if (i) out += ", ";
        out += NetTypeName(types[i]);
    }
    return out + ")";
}

std::string DescribeTypes(const NetArgs& values) {
    NetSignature types;
    types.reserve(values.size());
    for (const auto& v : values) types.push_back(v.Type());
    return DescribeTypes(types);
}

namespace {

void Put(std::ostringstream& out, const std::string& v) {
    out << '"' << v << '"';
}
void Put(std::ostringstream& out, int32_t v) {
    out << v;
}
void Put(std::ostringstream& out, bool v) {
    out << (v ? "true" : "false");
}
void Put(std::ostringstream& out, float v) {
    // Default stream precision keeps six significant digits, so 1234567 prints as 1.23457e+06.
    out << v;
}
void Put(std::ostringstream& out, Vector2 v) {
    out << '(' << v.x << ", " << v.y << ')';
}
void Put(std::ostringstream& out, Vector3 v) {
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
// Stays below the scalar overloads, since those for built-in types are found only if declared
// before this template.
template <class T>
void Put(std::ostringstream& out, const std::vector<T>& list) {
    out << '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out << ", ";
        // std::vector<bool> may hand out a proxy; the cast makes it a plain bool.
        Put(out, static_cast<T>(list[i]));
    }
    out << ']';
}

}  // namespace

std::string DescribeValue(const NetValue& value) {
    std::ostringstream out;
    std::visit([&](const auto& v) { Put(out, v); }, value.Raw());
    return out.str();
}

}  // namespace platform
