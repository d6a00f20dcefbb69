#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"

// Arrays of records in a compact text form, read strictly: each entry must read as the record and
// pass its checks, else the error names `source` and the JSON path.
namespace protocol {

inline void AppendInts(std::string& out, const std::vector<int>& values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

inline std::string Index(size_t i) {
    return "$[" + std::to_string(i) + "]";
}

// Reads one entry of an array and checks its enumerations.
template <class T>
platform::Result<T> ReadEntry(const platform::Json& node, std::string_view source,
                              const std::string& path) {
    T entry;
    if (auto read = platform::ReadInto(node, entry, source, path); !read)
        return platform::Error{read.ErrorMessage()};
    if (auto checked = platform::CheckRecord(entry, nullptr, source, path); !checked)
        return platform::Error{checked.ErrorMessage()};
    return entry;
}

template <class T>
platform::Result<std::vector<T>> ReadArray(std::string_view text, std::string_view source) {
    auto parsed = platform::ParseJson(text, source);
    if (!parsed) return platform::Error{parsed.ErrorMessage()};
    const auto& root = parsed.Value();
    if (!root.is_array())
        return platform::DataError(std::string(source), "$",
                                   "expected an array, found " + platform::JsonTypeName(root));
    std::vector<T> out;
    out.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        auto entry = ReadEntry<T>(root[i], source, Index(i));
        if (!entry) return platform::Error{entry.ErrorMessage()};
        out.push_back(std::move(entry.Value()));
    }
    return out;
}

}  // namespace protocol
