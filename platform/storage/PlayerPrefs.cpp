#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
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

// What opening a store file found.
enum class Verdict {
    Usable,
    Damaged,      // not a database, malformed, or not a settings store: moved aside
    Unavailable,  // locked by another program, or another failure that says nothing of the file
};

struct Opened {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Usable;
    int code = SQLITE_OK;
    std::string reason;
};

// Only SQLite's own verdict on the content makes a file damaged; a lock, a full disk or a
// missing permission leave it as it is.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Opens and checks a store file fully: the store is small, and a broken index that a quick
// check passes would make reads miss their rows without a word.
Opened OpenChecked(const std::string& path, std::chrono::milliseconds wait) {
    Opened out;
    sqlite3* db = nullptr;
    auto fail = [&](int code, const std::string& what, bool damaged) {
        out.verdict = damaged || IsDamage(code) ? Verdict::Damaged : Verdict::Unavailable;
        out.code = code;
        out.reason = what;
        sqlite3_close(db);
        return out;
    };
    // The step that failed, with SQLite's code and message.
    auto failed = [&](int code, const char* what) {
        return fail(code, std::string(what) + ": " + sqlite3_errmsg(db), false);
    };
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), false);
    sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
    // A database of another shape is not ours to read or to write.
    auto foreign = [&](int code) {
        return fail(code, std::string("not a settings store: ") + sqlite3_errmsg(db), true);
    };
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_ERROR) return foreign(rc);
    if (rc != SQLITE_OK) return failed(rc, "schema");

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "integrity check");
    rc = sqlite3_step(stmt);
    std::string verdict;
    if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failed(rc, "integrity check");
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict, true);

    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs LIMIT 1", -1, &stmt, nullptr);
    if (rc == SQLITE_ERROR) return foreign(rc);
    if (rc != SQLITE_OK) return failed(rc, "read");
    rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc, "read");

    // Later writes wait less: a set must not hold the game up for long.
    sqlite3_busy_timeout(db, 1000);
    out.db = db;
    return out;
}

std::string Stamp() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

std::filesystem::path WithSuffix(std::filesystem::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

// A name for the copy of a damaged store that no kept copy, nor any of its side files, uses.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    const std::string base = ".damaged-" + Stamp();
    for (int n = 1;; ++n) {
        auto candidate = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        std::error_code ec;
        bool taken = std::filesystem::exists(candidate, ec) || ec;
        for (const char* suffix : kSideFiles)
            taken = taken || std::filesystem::exists(WithSuffix(candidate, suffix), ec) || ec;
        if (!taken) return candidate;
    }
}

// Moves a damaged store aside with its journal and WAL files, so that the copy stays whole and
// the fresh store does not pick up a stale WAL. Nothing is deleted.
std::error_code MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return ec;
    for (const char* suffix : kSideFiles) {
        auto side = WithSuffix(file, suffix);
        std::error_code missing;
        if (!std::filesystem::exists(side, missing)) continue;
        std::error_code moved;
        std::filesystem::rename(side, WithSuffix(aside, suffix), moved);
        if (moved)
            Log::Warning("settings: could not move ", side.string(), " aside: ", moved.message());
    }
    return {};
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file,
                                                   std::chrono::milliseconds wait) {
    if (!file.empty()) {
        std::error_code folderError;
        std::filesystem::create_directories(file.parent_path(), folderError);
        Opened opened = OpenChecked(file.string(), wait);
        if (opened.db)
            return std::unique_ptr<SettingsStore>(new SettingsStore(opened.db, file, true));

        std::error_code missing;
        const bool exists = std::filesystem::exists(file, missing);
        if (opened.verdict == Verdict::Unavailable && !exists) {
            // Nothing there to keep: say why none could be made.
            Log::Error(
                "settings: cannot create ", file.string(), " (",
                folderError ? "its folder cannot be made: " + folderError.message() : opened.reason,
                "); this run uses defaults in memory and its changes will not be kept");
        } else if (opened.verdict == Verdict::Unavailable) {
            // Another program holds it, or it cannot be reached: leave the file and its journal
            // as they are, for that program and for the next run. A lock that outlasts the wait
            // keeps readers out too, so there is nothing to copy: this run starts from defaults.
            int code = opened.code & 0xff;
            bool locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
            Log::Error("settings: ", file.string(),
                       locked ? " is in use by another program (" : " cannot be opened (",
                       opened.reason,
                       "); the file is kept as it is, this run uses defaults in memory and its "
                       "changes will not be kept");
        } else {
            // Keep the damaged file for inspection and start again with defaults.
            auto aside = FreeAsideName(file);
            if (std::error_code moved = MoveAside(file, aside)) {
                Log::Error("settings: ", file.string(), " is unusable (", opened.reason,
                           ") and could not be moved aside: ", moved.message(),
                           "; settings of this run will not be kept");
            } else {
                Log::Warning("settings: ", file.string(), " was unusable (", opened.reason,
                             "); moved to ", aside.string(), " and starting from defaults");
                opened = OpenChecked(file.string(), wait);
                if (opened.db)
                    return std::unique_ptr<SettingsStore>(new SettingsStore(opened.db, file, true));
                Log::Error("settings: cannot create ", file.string(), " (", opened.reason,
                           "); settings of this run will not be kept");
            }
        }
    }
    Opened memory = OpenChecked(":memory:", wait);
    return std::unique_ptr<SettingsStore>(new SettingsStore(memory.db, file, false));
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
    // The file may have been written by anything: a value counts only when it reads as its type,
    // whole and in range, so a bad one gives the caller's default rather than a made-up value.
    bool found = sqlite3_step(stmt) == SQLITE_ROW &&
                 sqlite3_column_type(stmt, 0) == SQLITE_INTEGER &&
                 sqlite3_column_int64(stmt, 0) == static_cast<int>(type);
    if (found) {
        int stored = sqlite3_column_type(stmt, 1);
        switch (type) {
            case Type::String: {
                found = stored == SQLITE_TEXT;
                if (!found) break;
                const unsigned char* text = sqlite3_column_text(stmt, 1);
                int size = sqlite3_column_bytes(stmt, 1);
                *static_cast<std::string*>(out) =
                    text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
                break;
            }
            case Type::Int: {
                sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
                found = stored == SQLITE_INTEGER && value >= std::numeric_limits<int>::min() &&
                        value <= std::numeric_limits<int>::max();
                if (found) *static_cast<int*>(out) = static_cast<int>(value);
                break;
            }
            case Type::Float: {
                double value = sqlite3_column_double(stmt, 1);
                found = (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) &&
                        std::isfinite(value) &&
                        std::fabs(value) <= std::numeric_limits<float>::max();
                if (found) *static_cast<float*>(out) = static_cast<float>(value);
                break;
            }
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
    if (!std::isfinite(value)) {
        Log::Error("settings: not storing key '", key, "': ", value, " is not a finite number");
        return false;
    }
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
