#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL)";

// Opens and checks a store file; null with a reason when it is not a usable store.
sqlite3* OpenChecked(const std::string& path, std::string& reason) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000);
    auto fail = [&](const char* what) {
        reason = std::string(what) + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    };
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("schema");

    bool healthy = false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        healthy = text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(check);
    if (!healthy) return fail("integrity check");

    sqlite3_stmt* probe = nullptr;
    bool readable = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs LIMIT 1", -1, &probe,
                                       nullptr) == SQLITE_OK;
    if (readable) {
        int step = sqlite3_step(probe);
        readable = step == SQLITE_ROW || step == SQLITE_DONE;
    }
    sqlite3_finalize(probe);
    if (!readable) return fail("read");
    return db;
}

std::string Stamp() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    std::string reason;
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (sqlite3* db = OpenChecked(file.string(), reason))
            return std::unique_ptr<SettingsStore>(new SettingsStore(db, file, true));

        // Keep the damaged file for inspection and start again with defaults.
        std::filesystem::path aside = file;
        aside += ".damaged-" + Stamp();
        std::filesystem::rename(file, aside, ec);
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::filesystem::path side = file;
            side += suffix;
            std::error_code ignored;
            std::filesystem::remove(side, ignored);
        }
        if (ec) {
            Log::Error("settings: ", file.string(), " is unusable (", reason,
                       ") and could not be moved aside: ", ec.message());
        } else {
            Log::Warning("settings: ", file.string(), " was unusable (", reason, "); moved to ",
                         aside.string(), " and starting from defaults");
        }
        if (!ec) {
            if (sqlite3* db = OpenChecked(file.string(), reason))
                return std::unique_ptr<SettingsStore>(new SettingsStore(db, file, true));
        }
        Log::Error("settings: cannot create ", file.string(), " (", reason,
                   "); settings of this run will not be kept");
    }
    sqlite3* db = OpenChecked(":memory:", reason);
    return std::unique_ptr<SettingsStore>(new SettingsStore(db, file, false));
}

SettingsStore::SettingsStore(sqlite3* db, std::filesystem::path file, bool persistent)
    : db_(db), file_(std::move(file)), persistent_(persistent) {}

SettingsStore::~SettingsStore() {
    sqlite3_close(db_);
}

bool SettingsStore::Put(std::string_view key, Type type, const void* value) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error("settings: cannot write: ", sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, static_cast<int>(type));
    switch (type) {
        case Type::String: {
            auto* text = static_cast<const std::string_view*>(value);
            sqlite3_bind_text(stmt, 3, text->data(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
            break;
        }
        case Type::Int:
            sqlite3_bind_int(stmt, 3, *static_cast<const int*>(value));
            break;
        case Type::Float:
            sqlite3_bind_double(stmt, 3, *static_cast<const float*>(value));
            break;
    }
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) Log::Error("settings: cannot write key '", key, "': ", sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return ok;
}

bool SettingsStore::Query(std::string_view key, Type type, void* out) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == static_cast<int>(type)) {
        found = true;
        switch (type) {
            case Type::String: {
                const unsigned char* text = sqlite3_column_text(stmt, 1);
                int size = sqlite3_column_bytes(stmt, 1);
                *static_cast<std::string*>(out) =
                    text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
                break;
            }
            case Type::Int:
                *static_cast<int*>(out) = sqlite3_column_int(stmt, 1);
                break;
            case Type::Float:
                *static_cast<float*>(out) = static_cast<float>(sqlite3_column_double(stmt, 1));
                break;
        }
    }
    sqlite3_finalize(stmt);
    return found;
}

std::optional<std::string> SettingsStore::GetString(std::string_view key) const {
    std::string value;
    if (Query(key, Type::String, &value)) return value;
    return std::nullopt;
}

std::optional<int> SettingsStore::GetInt(std::string_view key) const {
    int value = 0;
    if (Query(key, Type::Int, &value)) return value;
    return std::nullopt;
}

std::optional<float> SettingsStore::GetFloat(std::string_view key) const {
    float value = 0;
    if (Query(key, Type::Float, &value)) return value;
    return std::nullopt;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, Type::String, &value);
}
bool SettingsStore::SetInt(std::string_view key, int value) {
    return Put(key, Type::Int, &value);
}
bool SettingsStore::SetFloat(std::string_view key, float value) {
    return Put(key, Type::Float, &value);
}

bool SettingsStore::HasKey(std::string_view key) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM prefs WHERE key = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
}

bool SettingsStore::DeleteAll() {
    return sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ---- PlayerPrefs -------------------------------------------------------------------------------

SettingsSystem::SettingsSystem() {
    const auto& dir = Engine::Require().Options().userDir;
    store_ = SettingsStore::Open(dir.empty() ? std::filesystem::path{} : dir / "settings.db");
}

namespace {
SettingsStore& Store() {
    return Engine::Require().GetOrAddSystem<SettingsSystem>()->Store();
}
}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key).value_or(std::string(defaultValue));
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key).value_or(defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key).value_or(defaultValue);
}
bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetInt(key).value_or(defaultValue ? 1 : 0) != 0;
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

}  // namespace platform
