#pragma once

// Room storage: the device's settings store over SQLite.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

struct sqlite3;

namespace platform {

// The device's key-value settings over SQLite: one table of (key, type, value). Every set is
// committed at once. The file is checked fully at open. A damaged file (not a database,
// malformed, failing the check, or not a settings store) is moved aside with its journal and WAL
// files under a name no kept copy uses, and an empty store takes its place. A file that another
// program holds locked, or that cannot be opened, is left as it is and the run keeps its
// settings in memory. Either way it is logged, and the program goes on.
class SettingsStore {
public:
    enum class Type { String = 0, Int = 1, Float = 2 };

    // How long an open waits for another program's lock on the file before it gives up on it
    // for this run.
    static constexpr std::chrono::milliseconds kOpenWait{5000};

    // An empty path keeps the settings in memory only.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file,
                                               std::chrono::milliseconds wait = kOpenWait);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& File() const { return file_; }
    bool IsPersistent() const { return persistent_; }

    // Values of another type than asked, or that do not read as their type (text under a float,
    // a number out of range, a non-finite float), read as absent.
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    // Non-finite floats are refused.
    bool SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    SettingsStore(sqlite3* db, std::filesystem::path file, bool persistent);
    bool Put(std::string_view key, Type type, const void* value);
    bool Query(std::string_view key, Type type, void* out) const;

    sqlite3* db_;
    std::filesystem::path file_;
    bool persistent_;
};

// The running engine's settings store, opened in the engine's user folder on first use (in memory
// when the engine has none).
class SettingsSystem final : public System {
public:
    SettingsSystem();
    SettingsStore& Store() { return *store_; }

private:
    std::unique_ptr<SettingsStore> store_;
};

// The settings of the running engine, by key; keys are composed by the callers. Booleans are the
// integers 0 and 1.
class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Sets are committed as they happen; kept for callers that save explicitly.
    static void Save() {}
};

}  // namespace platform
