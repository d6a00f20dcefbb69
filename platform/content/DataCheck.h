#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/AssetManifest.h"
#include "platform/content/Assets.h"
#include "platform/content/Json.h"
#include "platform/content/TypeTraits.h"
#include "platform/engine/Result.h"

namespace platform {

template <class Kind>
struct AssetKindInfo;
template <>
struct AssetKindInfo<SpriteKind> {
    static constexpr const char *key = "sprites", *name = "sprite";
};
template <>
struct AssetKindInfo<AudioClipKind> {
    static constexpr const char *key = "audioClips", *name = "audio clip";
};
template <>
struct AssetKindInfo<FontKind> {
    static constexpr const char *key = "fonts", *name = "font";
};
template <>
struct AssetKindInfo<AnimatorControllerKind> {
    static constexpr const char *key = "animatorControllers", *name = "animator controller";
};
template <>
struct AssetKindInfo<TemplateKind> {
    static constexpr const char *key = "templates", *name = "template";
};
template <>
struct AssetKindInfo<MaterialKind> {
    static constexpr const char *key = "materials", *name = "material";
};
template <>
struct AssetKindInfo<TileKind> {
    static constexpr const char *key = "tiles", *name = "tile";
};

// Walks a record through its Fields declaration and checks what a JSON type check cannot: every
// asset name is in the manifest, and every enumeration with a closed set of values (one that has
// an `IsDefinedValue` overload beside it) holds one of them. Paths are JSON paths, since a
// record's keys are its member names.
struct DataChecker {
    const AssetManifest* assets = nullptr;
    std::string source;
    std::string path = "$";

    template <class T>
    void operator()(std::string_view key, T& field) {
        std::string saved = path;
        path += ".";
        path += key;
        Check(field);
        path = std::move(saved);
    }

    template <class T>
    void Check(const T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, Json> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (requires { IsDefinedValue(value); }) {
                if (!IsDefinedValue(value))
                    Fail(std::to_string(static_cast<long long>(value)) +
                         " is not a value of its enumeration");
            }
        } else if constexpr (requires { T::kAssetRef; }) {
            CheckAsset(value);
        } else if constexpr (traits::IsVector<T>::value) {
            std::string base = path;
            for (size_t i = 0; i < value.size(); ++i) {
                path = base + "[" + std::to_string(i) + "]";
                Check(value[i]);
            }
            path = std::move(base);
        } else if constexpr (traits::IsOptional<T>::value || traits::IsSharedPtr<T>::value) {
            if (value) Check(*value);
        } else if constexpr (traits::IsStringMap<T>::value) {
            std::string base = path;
            for (const auto& [key, element] : value) {
                path = base + "." + ShownText(key);
                Check(element);
            }
            path = std::move(base);
        } else {
            // Fields is declared non-const because the reader writes through it; this walk only
            // reads.
            const_cast<T&>(value).Fields(*this);
        }
    }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw JsonError(source, path, problem);
    }

private:
    template <class Kind>
    void CheckAsset(const AssetRef<Kind>& ref) {
        if (ref.IsNone() || !assets || assets->Contains(ref)) return;
        Fail("'" + ShownText(ref.name) + "' names no " + AssetKindInfo<Kind>::name + " of " +
             assets->source + " (" + AssetKindInfo<Kind>::key + ")");
    }
};

// Checks a loaded record; the error names the source and the JSON path. Without a manifest the
// asset names are not checked.
template <class T>
Result<void> CheckRecord(const T& record, const AssetManifest* assets, std::string_view source,
                         std::string path = "$") {
    try {
        DataChecker checker{assets, std::string(source), std::move(path)};
        checker.Check(record);
        return {};
    } catch (const JsonError& e) {
        return Error{e.what()};
    }
}

// Reads a data file into a record and checks it; every error names the file and the JSON path. A
// key the record does not read is an error too.
template <class T>
Result<T> LoadCheckedFile(const std::filesystem::path& file, const AssetManifest* assets) {
    auto json = LoadJsonFile(file);
    if (!json) return Error{json.ErrorMessage()};
    auto record = FromJson<T>(json.Value(), file.string(), UnknownKeys::Refuse);
    if (!record) return record;
    if (auto checked = CheckRecord(record.Value(), assets, file.string()); !checked)
        return Error{checked.ErrorMessage()};
    return record;
}

// The text of a key in an error: strings quoted (and cut), enumerations as their numbers.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>)
        return "'" + ShownText(key) + "'";
    else if constexpr (std::is_enum_v<K>)
        return std::to_string(static_cast<long long>(key));
    else
        return std::to_string(key);
}

// Refuses a list in which two entries share a key: the lookups would only ever find the first.
// `keyOf` gives an entry's key; `field` names it under the entry, as in "$.items[3].id".
template <class List, class KeyOf>
Result<void> CheckUnique(const List& list, KeyOf keyOf, std::string_view source,
                         const std::string& listPath, const char* field) {
    using Key = std::decay_t<decltype(keyOf(*list.begin()))>;
    std::map<Key, size_t> seen;
    size_t i = 0;
    for (const auto& entry : list) {
        auto [at, fresh] = seen.emplace(keyOf(entry), i);
        if (!fresh)
            return Error{std::string(source) + ": " + listPath + "[" + std::to_string(i) + "]." +
                         field + ": duplicate " + KeyText(at->first) + ", already at " + listPath +
                         "[" + std::to_string(at->second) + "]"};
        ++i;
    }
    return {};
}

// For lists whose entries are stored by their id but looked up by position: each entry's id
// must be its position.
template <class List, class IdOf>
Result<void> CheckIdsArePositions(const List& list, IdOf idOf, std::string_view source,
                                  const std::string& listPath, const char* field) {
    size_t i = 0;
    for (const auto& entry : list) {
        int id = idOf(entry);
        if (id != static_cast<int>(i))
            return Error{std::string(source) + ": " + listPath + "[" + std::to_string(i) + "]." +
                         field + ": is " + std::to_string(id) + ", must equal its position " +
                         std::to_string(i)};
        ++i;
    }
    return {};
}

}  // namespace platform
