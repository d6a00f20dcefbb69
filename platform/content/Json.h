#pragma once

// Room content: JSON trees and record mapping, checks of authored data, the asset manifest and
// texts by language.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ShownText.h"
#include "platform/content/TypeTraits.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"

namespace platform {

using Json = nlohmann::json;

// Thrown only inside the mapping below and caught at its boundary; callers see a Result.
class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& source, const std::string& path, const std::string& problem)
        : std::runtime_error(source + ": " + path + ": " + problem) {}
};

// The error of a data file, in the one form every loader reports: "<source>: <path>: <problem>".
inline Error DataError(const std::string& source, const std::string& path,
                       const std::string& problem) {
    return Error{source + ": " + path + ": " + problem};
}

// The deepest nesting of arrays and objects a parsed text may have, for data files and network
// replies alike; deeper text is refused at parse time, so no walk or copy of a tree overflows the
// stack.
inline constexpr size_t kMaxJsonDepth = 128;
// Parses text; an error names the source and the line and column. Every error of the JSON library
// comes back as a refusal, never as an exception.
Result<Json> ParseJson(std::string_view text, std::string_view source);
Result<Json> LoadJsonFile(const std::filesystem::path& file);
// Selects by a dotted path ("data.inventario"); a numeric part indexes an array. None when absent.
const Json* SelectPath(const Json& root, std::string_view dottedPath);
std::string JsonTypeName(const Json& node);

// What the mapping does with a key of an object that the record does not read. Replies from
// servers and peers ignore it (they may carry more than the client reads); authored data refuses
// it, since a misspelt key would leave the default in place without a word.
enum class UnknownKeys { Ignore, Refuse };

struct JsonReader;
template <class T>
concept JsonRecord = requires(T& t, JsonReader& r) {
    t.Fields(r);
};

// How strictly scalars must have their type. Authored data is strict. Web backends written in
// loosely typed languages send "12" for 12 and 12 for "12", so their replies are read with
// `Web`: a number where text is expected reads as its shortest text, and text holding a plain
// number where a number is expected reads as that number; anything else is still an error.
enum class Scalars { Strict, Web };

// Text of a plain JSON number ("-12", "0.5", "1e3"), without blanks or signs before it, as a number
// node; none for anything else.
std::optional<Json> PlainNumber(std::string_view text);
// The shortest text of a number node ("20", "12.5").
std::string NumberText(const Json& number);

// Reads records that declare their keys once:
//   template <class V> void Fields(V& v) { v("id", id); v("name", name); }
// A missing key (or null) keeps the member's default, extra keys are ignored unless told to refuse
// them, enumerations are numbers; a wrong type is an error naming the source and the JSON path.
struct JsonReader {
    std::string source;
    UnknownKeys unknownKeys = UnknownKeys::Ignore;
    Scalars scalars = Scalars::Strict;

    template <class T>
    void operator()(std::string_view key, T& field) {
        if (readKeys_) readKeys_->push_back(key);
        auto it = current->find(key);
        if (it == current->end() || it->is_null()) return;
        std::string saved = path;
        path += ".";
        path += key;
        Read(*it, field);
        path = std::move(saved);
    }

    template <class T>
    void Read(const Json& node, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!node.is_boolean()) Fail(node, "a boolean");
            out = node.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Read(node, raw);
            out = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            if (node.is_string() && scalars == Scalars::Web)
                out = ReadInteger<T>(NumberOfText(node, "an integer"));
            else
                out = ReadInteger<T>(node);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (node.is_string() && scalars == Scalars::Web)
                return Read(NumberOfText(node, "a number"), out);
            if (!node.is_number()) Fail(node, "a number");
            double value = node.get<double>();
            // Narrowing a double beyond the target's range is undefined.
            if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<T>::max())))
                Fail("number out of range");
            out = static_cast<T>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (node.is_number() && scalars == Scalars::Web) {
                out = NumberText(node);
                return;
            }
            if (!node.is_string()) Fail(node, "a string");
            out = node.get<std::string>();
        } else if constexpr (std::is_same_v<T, Json>) {
            out = node;
        } else if constexpr (requires { T::kAssetRef; }) {
            if (!node.is_string()) Fail(node, "an asset name");
            out.name = node.get<std::string>();
        } else if constexpr (std::is_same_v<T, Vector2>) {
            Expect(node, Json::value_t::object, "an object {x, y}");
            ReadObject(node, [&] {
                (*this)("x", out.x);
                (*this)("y", out.y);
            });
        } else if constexpr (std::is_same_v<T, Vector3>) {
            Expect(node, Json::value_t::object, "an object {x, y, z}");
            ReadObject(node, [&] {
                (*this)("x", out.x);
                (*this)("y", out.y);
                (*this)("z", out.z);
            });
        } else if constexpr (std::is_same_v<T, Color>) {
            Expect(node, Json::value_t::object, "an object {r, g, b, a}");
            ReadObject(node, [&] {
                (*this)("r", out.r);
                (*this)("g", out.g);
                (*this)("b", out.b);
                (*this)("a", out.a);
            });
        } else if constexpr (traits::IsVector<T>::value) {
            Expect(node, Json::value_t::array, "an array");
            out.clear();
            out.reserve(node.size());
            std::string base = path;
            for (size_t i = 0; i < node.size(); ++i) {
                path = base + "[" + std::to_string(i) + "]";
                out.emplace_back();
                Read(node[i], out.back());
            }
            path = std::move(base);
        } else if constexpr (traits::IsOptional<T>::value) {
            if (node.is_null()) {
                out.reset();
            } else {
                out.emplace();
                Read(node, *out);
            }
        } else if constexpr (traits::IsSharedPtr<T>::value) {
            if (node.is_null()) {
                out.reset();
            } else {
                out = std::make_shared<typename T::element_type>();
                Read(node, *out);
            }
        } else if constexpr (traits::IsStringMap<T>::value) {
            Expect(node, Json::value_t::object, "an object");
            out.clear();
            std::string base = path;
            for (auto it = node.begin(); it != node.end(); ++it) {
                path = base + "." + ShownText(it.key());
                Read(it.value(), out[it.key()]);
            }
            path = std::move(base);
        } else {
            static_assert(JsonRecord<T>, "type has no Fields(visitor) member");
            Expect(node, Json::value_t::object, "an object");
            ReadObject(node, [&] { out.Fields(*this); });
        }
    }

    [[noreturn]] void Fail(const Json& node, const char* expected) const {
        throw JsonError(source, path,
                        std::string("expected ") + expected + ", found " + JsonTypeName(node));
    }
    [[noreturn]] void Fail(const std::string& problem) const {
        throw JsonError(source, path, problem);
    }

    const Json* current = nullptr;
    std::string path = "$";
    // The keys the object being read has asked for, while unknown keys are refused.
    std::vector<std::string_view>* readKeys_ = nullptr;

private:
    Json NumberOfText(const Json& node, const char* expected) const {
        std::optional<Json> number = PlainNumber(node.get_ref<const std::string&>());
        if (!number) Fail(node, expected);
        return std::move(*number);
    }
    void Expect(const Json& node, Json::value_t type, const char* expected) const {
        if (node.type() != type) Fail(node, expected);
    }

    template <class F>
    void ReadObject(const Json& node, F&& body) {
        const Json* saved = current;
        std::vector<std::string_view>* savedKeys = readKeys_;
        std::vector<std::string_view> keys;
        current = &node;
        readKeys_ = unknownKeys == UnknownKeys::Refuse ? &keys : nullptr;
        body();
        current = saved;
        readKeys_ = savedKeys;
        if (unknownKeys != UnknownKeys::Refuse) return;
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
            path += "." + ShownText(it.key());
            Fail("unknown key, not read here (misspelt?)");
        }
    }

    template <class T>
    T ReadInteger(const Json& node) {
        if (node.is_number_integer()) {
            if (node.is_number_unsigned()) {
                auto v = node.get<uint64_t>();
                if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    Fail("integer out of range");
                return static_cast<T>(v);
            }
            auto v = node.get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 &&
                 static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                Fail("integer out of range");
            return static_cast<T>(v);
        }
        if (node.is_number_float()) {
            double d = node.get<double>();
            if (std::trunc(d) == d) {
                // Range first: casting a double the integer cannot hold is undefined. Both bounds
                // are powers of two, so exact as doubles.
                const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
                const double begin = std::is_signed_v<T> ? -end : 0.0;
                if (d < begin || d >= end) Fail("integer out of range");
                return static_cast<T>(d);
            }
        }
        Fail(node, "an integer");
    }
};

// Writes records through the same Fields declaration.
struct JsonWriter {
    template <class T>
    void operator()(std::string_view key, const T& field) {
        (*current)[std::string(key)] = Write(field);
    }

    template <class T>
    Json Write(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                      std::is_same_v<T, std::string> || std::is_same_v<T, Json>) {
            return Json(value);
        } else if constexpr (std::is_enum_v<T>) {
            return Json(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (requires { T::kAssetRef; }) {
            return Json(value.name);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return Json{{"x", value.x}, {"y", value.y}};
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return Json{{"x", value.x}, {"y", value.y}, {"z", value.z}};
        } else if constexpr (std::is_same_v<T, Color>) {
            return Json{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
        } else if constexpr (
            requires {
                value.begin();
                value.end();
                typename T::value_type;
            } &&
            !requires { typename T::mapped_type; }) {
            Json array = Json::array();
            for (const auto& element : value) array.push_back(Write(element));
            return array;
        } else if constexpr (requires { typename T::mapped_type; }) {
            Json object = Json::object();
            for (const auto& [k, v] : value) object[k] = Write(v);
            return object;
        } else if constexpr (requires {
                                 value.has_value();
                                 *value;
                             }) {
            return value.has_value() ? Write(*value) : Json(nullptr);
        } else if constexpr (requires {
                                 value.get();
                                 *value;
                             }) {
            return value ? Write(*value) : Json(nullptr);
        } else {
            Json object = Json::object();
            Json* saved = current;
            current = &object;
            const_cast<T&>(value).Fields(*this);
            current = saved;
            return object;
        }
    }

    Json* current = nullptr;
};

// Runs a mapping and turns whatever it throws, the JSON library's own errors included, into the
// refusal that names the source and the path reached.
template <class F>
Result<void> GuardedRead(JsonReader& reader, F&& read) {
    try {
        read();
        return {};
    } catch (const JsonError& e) {
        return Error{e.what()};
    } catch (const std::exception& e) {
        return Error{reader.source + ": " + reader.path + ": " + e.what()};
    }
}

// Maps a tree onto a record (or any supported type).
template <class T>
Result<T> FromJson(const Json& node, std::string_view source,
                   UnknownKeys unknownKeys = UnknownKeys::Ignore) {
    JsonReader reader{std::string(source), unknownKeys};
    T value{};
    if (auto read = GuardedRead(reader, [&] { reader.Read(node, value); }); !read)
        return Error{read.ErrorMessage()};
    return value;
}

// Maps a tree onto an existing object (configured fields of a part, say); keys it lacks leave
// the object's values as they are.
template <class T>
Result<void> ReadInto(const Json& node, T& out, std::string_view source, std::string path = "$",
                      UnknownKeys unknownKeys = UnknownKeys::Ignore) {
    JsonReader reader{std::string(source), unknownKeys};
    reader.path = std::move(path);
    return GuardedRead(reader, [&] { reader.Read(node, out); });
}

// Parses text and maps it; the error names the source either way.
template <class T>
Result<T> FromJsonText(std::string_view text, std::string_view source) {
    auto parsed = ParseJson(text, source);
    if (!parsed) return Error{parsed.ErrorMessage()};
    return FromJson<T>(parsed.Value(), source);
}

// Maps a part of a web reply onto a record, with the web's loose scalars.
template <class T>
Result<T> FromWebJson(const Json& node, std::string_view source, std::string path = "$") {
    JsonReader reader{std::string(source), UnknownKeys::Ignore, Scalars::Web};
    reader.path = std::move(path);
    T value{};
    if (auto read = GuardedRead(reader, [&] { reader.Read(node, value); }); !read)
        return Error{read.ErrorMessage()};
    return value;
}

// Parses a web reply and maps the part at `dottedPath` (empty: the whole reply) onto a record. A
// reply that does not parse, or lacks that part (or holds null there), is an error that says so.
template <class T>
Result<T> ReadWebReply(std::string_view text, std::string_view dottedPath,
                       std::string_view source) {
    auto parsed = ParseJson(text, source);
    if (!parsed) return Error{parsed.ErrorMessage()};
    const Json* part =
        dottedPath.empty() ? &parsed.Value() : SelectPath(parsed.Value(), dottedPath);
    if (!part || part->is_null())
        return Error{std::string(source) + ": the reply has no \"" + std::string(dottedPath) +
                     "\""};
    return FromWebJson<T>(*part, source, dottedPath.empty() ? "$" : "$." + std::string(dottedPath));
}

template <class T>
Json ToJson(const T& value) {
    JsonWriter writer;
    return writer.Write(value);
}

}  // namespace platform
