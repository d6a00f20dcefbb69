/*
 * Checks that settings keep their values and types across runs, and that a damaged, locked or
 * unreachable store file does not stop the program. The first tests use PlayerPrefs on the
 * fixture's engine; the others open SettingsStore directly on a file in a temporary folder.
 * Helpers with SQLite connections of their own prepare or inspect that file from outside, and
 * OtherProgram does so from a child process, because the lock tests need a second process. Most
 * file tests follow one path: create a store and close it, disturb the file, open it again, then
 * look at the values, the log and the copies set aside.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::WriteFile;

namespace {

class PlayerPrefsTest : public EngineTest {};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    PlayerPrefs::SetString("username", "Kaito Ñandú");
    PlayerPrefs::SetInt("CurrentSlot", -1);
    PlayerPrefs::SetFloat("fxVolume", 0.35f);
    PlayerPrefs::SetBool("showDamage", false);
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetString("username"), "Kaito Ñandú");
    // The defaults 5 and true differ from the stored -1 and false, so a lost value cannot pass by
    // falling back to its default.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSlot", 5), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("fxVolume"), 0.35f);
    EXPECT_FALSE(PlayerPrefs::GetBool("showDamage", true));
    EXPECT_EQ(PlayerPrefs::GetInt("showDamage"), 0) << "booleans are stored as 0 and 1";
    EXPECT_TRUE(std::filesystem::exists(userDir() / "settings.db"));
}

TEST_F(PlayerPrefsTest, DefaultsForAbsentKeysAndOtherTypes) {
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("generalVolume", 0.2f), 0.2f);
    EXPECT_EQ(PlayerPrefs::GetString("customCharacterData"), "");
    PlayerPrefs::SetFloat("mixed", 1.5f);
    // The key holds the float 1.5, so reading it as an int gives the caller's 9 and not 1,
    // although HasKey still finds the key.
    EXPECT_EQ(PlayerPrefs::GetInt("mixed", 9), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("mixed"));
    PlayerPrefs::DeleteKey("mixed");
    EXPECT_FALSE(PlayerPrefs::HasKey("mixed"));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a") || PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreNotSql) {
    // Pasted into a statement, the quote would end the literal and the rest would drop the table.
    // The second key is written afterwards to show that the table still takes rows.
    std::string nasty = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetString(nasty, nasty);
    PlayerPrefs::SetInt("after", 3);
    EXPECT_EQ(PlayerPrefs::GetString(nasty), nasty);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST(SettingsStoreTest, DamagedFileIsMovedAsideAndDefaultsAreUsed) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "settings.db";
    // SQLite expects its own header at the start of the file; these 4096 bytes of 0x7f are not
    // one, so the file cannot be opened as a database.
    WriteFile(file, std::string(4096, '\x7f') + "definitely not a database");
    LogCapture log;
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    // Persistent again, because a new file has taken the place of the damaged one.
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("moved to")) << log.Text();
    EXPECT_FALSE(store->GetFloat("generalVolume").has_value());
    EXPECT_TRUE(store->SetFloat("generalVolume", 0.7f));
    // Closes the connection, so the 0.7 read at the end comes from the file through a new store.
    store.reset();

    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find("settings.db.damaged-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_FLOAT_EQ(SettingsStore::Open(file)->GetFloat("generalVolume").value_or(0), 0.7f);
}

TEST(SettingsStoreTest, UnwritableFolderFallsBackToMemory) {
    LogCapture log;
    // /proc takes no new folders, even from root, so making the parent folder fails whichever
    // account runs the test.
    auto store = SettingsStore::Open("/proc/arena-no-such-place/settings.db");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(store->GetInt("k").value_or(0), 1);
    EXPECT_TRUE(log.Contains("will not be kept")) << log.Text();
    // There is no file to keep as it is: the line says what went wrong instead.
    EXPECT_TRUE(
        log.Contains("cannot create /proc/arena-no-such-place/settings.db (its folder "
                     "cannot be made: "))
        << log.Text();
    EXPECT_FALSE(log.Contains("kept as it is")) << log.Text();
}

// ---- the file as other programs and accidents leave it -----------------------------------------

// Runs statements on a connection of its own and closes it; false with the error on failure.
testing::AssertionResult Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The message belongs to the connection, so it is copied before the close frees it.
    // sqlite3_open usually hands back a handle even when it fails, which is why the close runs on
    // both paths.
    std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    if (rc == SQLITE_OK) return testing::AssertionSuccess();
    return testing::AssertionFailure() << sql << ": " << error;
}

// The first row of a one-value query on a connection of its own.
std::string QueryText(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    // Returned when the query fails, gives no row or gives NULL, so that a comparison with the
    // expected text fails visibly.
    std::string text = "(error)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text has been copied by now; SQLite's column pointer is no longer valid once the
    // statement is finalized.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return text;
}

// Names of the damaged stores set aside in dir, sorted because directory order is unspecified. A
// journal, WAL or shared-memory file moved along with a store is left out, so one damaged store
// counts once.
std::vector<std::string> AsideCopies(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        bool side = name.ends_with("-journal") || name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("settings.db.damaged-") && !side) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Another program on the same store (a second copy of the client, a backup tool): a child process
// with its own SQLite connection runs the statements, then keeps its locks until it is told to
// commit or dies in the middle of its transaction.
class OtherProgram {
public:
    // Two pipes carry the handshake. The child sends one byte, '1' if the open and the statements
    // all succeeded, and then blocks until a command arrives. The parent waits for that byte, so
    // the child's locks are already held when Ready() is true. If a pipe or the fork fails, pid_
    // is -1 and Ready() is false.
    OtherProgram(const std::filesystem::path& file, const std::vector<std::string>& statements) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            sqlite3* db = nullptr;
            char ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK ? '1' : '0';
            for (const auto& sql : statements)
                if (ok == '1' && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != 0)
                    ok = '0';
            (void)!::write(toParent[1], &ok, 1);
            // Stays 0 when the pipe closes without a byte, as when the test process ends, so the
            // child then leaves without a commit.
            char command = 0;
            (void)!::read(toChild[0], &command, 1);
            // Leaving through _exit skips the destructors and exit handlers inherited from the
            // test process. Without 'c' the connection is not closed either, so SQLite gets no
            // chance to roll back in an orderly way.
            if (command == 'c') {
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
            ::_exit(0);  // otherwise it dies holding the transaction, as a killed program does
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        commands_ = toChild[1];
        pollfd reply{toParent[0], POLLIN, 0};
        char ok = 0;
        // Waits at most 10 seconds for the child's byte. A timeout, a closed pipe or a '0' leaves
        // ready_ false.
        ready_ = pid_ > 0 && ::poll(&reply, 1, 10000) == 1 && ::read(toParent[0], &ok, 1) == 1 &&
                 ok == '1';
        ::close(toParent[0]);
    }
    // Ends the child without a commit if the test has not ended it yet, so a failed ASSERT that
    // returns early leaves no process behind.
    ~OtherProgram() { End('x'); }
    // Two copies would share one child and one pipe, and both would try to end it.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Ready() const { return ready_; }
    // 'c' commits and closes; anything else kills it mid-transaction.
    void End(char how) {
        // pid_ is -1 once the child has been reaped, so the destructor does nothing after an
        // explicit End. Callers rely on the waitpid below: when End returns, the child is gone and
        // the system has released its file locks.
        if (pid_ <= 0) return;
        (void)!::write(commands_, &how, 1);
        ::close(commands_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1;
    bool ready_ = false;
};

// A missing file counts as 0 bytes, so a check for more than 0 covers both absence and emptiness.
std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// += appends to the file name, where / would add a path component: settings.db becomes
// settings.db-wal.
std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

// A lock held by another program is not damage: the file and its journal or WAL stay as they are,
// this run works in memory, and what the other program committed is there on the next open; when
// the other program dies mid-transaction, SQLite rolls its half-written change back.
TEST(SettingsStoreTest, ALockedStoreIsKeptWithItsJournalAndWal) {
    // Inserts 300 rows, half1 to half300, of 1000 hex digits each, about 300 kB in all. With the
    // cache cut to one page, SQLite has to write changed pages into the file before the commit,
    // which leaves it half-written beside its journal.
    const std::string half =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO prefs SELECT 'half' || i, 0, hex(zeroblob(500)) FROM n";
    // The order of the statements matters. otherChange is inserted before BEGIN, so it commits by
    // itself and must survive, while the half rows belong to the open transaction. In the WAL case
    // automatic checkpoints are off to keep that commit in the -wal file, and exclusive locking is
    // set after the first WAL access, so the -shm file stays in use.
    struct Case {
        const char* name;
        std::vector<std::string> statements;
        const char* sideFile;
    } cases[] = {
        {"rollback journal, writing",
         {"PRAGMA cache_size = 1", "INSERT INTO prefs VALUES ('otherChange', 1, 7)",
          "BEGIN EXCLUSIVE", half},
         "-journal"},
        {"WAL, committed change not yet checkpointed, exclusive locking",
         {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
          "INSERT INTO prefs VALUES ('otherChange', 1, 7)", "PRAGMA locking_mode = EXCLUSIVE",
          "BEGIN EXCLUSIVE", half},
         "-wal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        auto file = dir.Path() / "settings.db";
        // The temporary store closes at the end of this statement, so this process has no
        // connection open when the child takes its lock.
        ASSERT_TRUE(SettingsStore::Open(file)->SetFloat("generalVolume", 0.6f));
        auto sizeBefore = SizeOf(file);
        const bool journal = std::string(c.sideFile) == "-journal";

        OtherProgram other(file, c.statements);
        ASSERT_TRUE(other.Ready());
        auto side = WithSuffix(file, c.sideFile);
        auto sideSize = SizeOf(side);
        ASSERT_GT(sideSize, 0u);
        if (journal) {
            ASSERT_GT(SizeOf(file), sizeBefore) << "half-written pages are in the file";
        }
        {
            LogCapture log;
            // Lives in a block of its own, so the in-memory store is gone before the child ends
            // and the later open starts from the file.
            auto store = SettingsStore::Open(file, std::chrono::milliseconds(20));
            ASSERT_TRUE(store);
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(log.Contains("in use by another program")) << log.Text();
            EXPECT_FALSE(log.Contains("moved")) << log.Text();
            EXPECT_TRUE(store->SetFloat("fxVolume", 0.9f)) << "this run goes on in memory";
            EXPECT_FLOAT_EQ(store->GetFloat("fxVolume").value_or(0), 0.9f);
        }
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(SizeOf(side), sideSize) << "the other program's journal or WAL is untouched";
        if (!journal) {
            EXPECT_TRUE(std::filesystem::exists(WithSuffix(file, "-shm")));
        }
        EXPECT_TRUE(AsideCopies(dir.Path()).empty());

        // The lock goes with the process. In the rollback case the next open uses the journal left
        // behind to undo the half-written pages; in the WAL case recovery keeps the committed
        // change and drops whatever has no commit record.
        other.End('x');
        if (journal) {
            EXPECT_TRUE(std::filesystem::exists(side)) << "a hot journal is left for SQLite";
        }
        LogCapture log;
        auto store = SettingsStore::Open(file);
        EXPECT_TRUE(store->IsPersistent()) << log.Text();
        EXPECT_FLOAT_EQ(store->GetFloat("generalVolume").value_or(0), 0.6f);
        EXPECT_EQ(store->GetInt("otherChange").value_or(0), 7) << "the other program's commit";
        EXPECT_FALSE(store->HasKey("half1")) << "its unfinished transaction is rolled back";
        EXPECT_FALSE(store->HasKey("fxVolume")) << "the in-memory run was not written";
        EXPECT_TRUE(AsideCopies(dir.Path()).empty());
        EXPECT_FALSE(log.Contains("unusable")) << log.Text();
    }
}

// A second copy of the client that commits while this one runs: both keep their changes.
TEST(SettingsStoreTest, AnotherProgramsCommitIsSeen) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "settings.db";
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store->SetInt("CurrentSlot", 2));
    // BEGIN IMMEDIATE reserves the right to write but still admits readers, unlike the BEGIN
    // EXCLUSIVE of the test above.
    OtherProgram other(file, {"BEGIN IMMEDIATE", "INSERT INTO prefs VALUES ('otherChange', 1, 7)"});
    ASSERT_TRUE(other.Ready());
    EXPECT_EQ(store->GetInt("CurrentSlot").value_or(0), 2) << "reads go on beside a writer";
    // Returns after the child has committed and exited. In rollback mode a commit has to wait for
    // readers to finish, so the 7 below also shows that the store leaves no read open between
    // calls.
    other.End('c');
    EXPECT_EQ(store->GetInt("otherChange").value_or(0), 7);
    EXPECT_TRUE(store->SetInt("CurrentSlot", 3));
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("CurrentSlot").value_or(0), 3);
}

// A broken index in an otherwise valid file: quick_check passes it, reads through the index miss
// the row, so only the full check finds it.
TEST(SettingsStoreTest, ABrokenIndexIsDamage) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "settings.db";
    {
        // The block closes the store, so the three rows are in the file before its bytes are read
        // and patched.
        auto store = SettingsStore::Open(file);
        store->SetFloat("alpha", 0.1f);
        store->SetFloat("beta", 0.2f);
        store->SetFloat("gamma", 0.3f);
    }
    // Pages count from 1, so the page numbered root covers the bytes from page * (root - 1) up to
    // page * root: with 4096-byte pages, root 3 is bytes 8192 to 12287. Keeping the search within
    // it leaves the table's own copy of the key alone.
    int page = std::stoi(QueryText(file, "PRAGMA page_size"));
    int root = std::stoi(QueryText(
        file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
    std::string bytes = testing_support::ReadFile(file);
    ASSERT_GE(bytes.size(), static_cast<size_t>(page) * root);
    // The greatest key of the index becomes another key that still sorts last.
    auto at = bytes.find("gamma", static_cast<size_t>(page) * (root - 1));
    ASSERT_LT(at, static_cast<size_t>(page) * root);
    // "gamma" becomes "gammb", still after "beta". The index stays in order and merely stops
    // matching its table row.
    bytes[at + 4] = 'b';
    WriteFile(file, bytes);
    // Another program has it open in WAL mode, with a commit of its own not yet checkpointed.
    OtherProgram other(file, {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
                              "INSERT INTO prefs VALUES ('otherChange', 1, 7)"});
    ASSERT_TRUE(other.Ready());
    ASSERT_EQ(QueryText(file, "PRAGMA quick_check"), "ok");
    ASSERT_NE(QueryText(file, "PRAGMA integrity_check"), "ok");

    LogCapture log;
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("moved to")) << log.Text();
    EXPECT_FALSE(store->HasKey("alpha"));
    auto copies = AsideCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    // The copy keeps its WAL, and with it the other program's commit.
    auto aside = dir.Path() / copies[0];
    // Checked before the query below, because closing the last connection to a WAL database
    // normally removes both files.
    EXPECT_TRUE(std::filesystem::exists(WithSuffix(aside, "-wal")));
    EXPECT_TRUE(std::filesystem::exists(WithSuffix(aside, "-shm")));
    // No transaction is open here, since the insert committed when it ran; 'c' serves to make the
    // child close its connection in the regular way.
    other.End('c');
    EXPECT_EQ(QueryText(aside, "SELECT value FROM prefs WHERE key = 'otherChange'"), "7");
}

// A value that does not read as its type is absent, so the caller's default applies.
TEST(SettingsStoreTest, ValuesThatDoNotReadAsTheirTypeAreAbsent) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "settings.db";
    // Creates the prefs table and closes at once, so that Exec has a table to insert into.
    SettingsStore::Open(file);
    // Type codes are 0 for text, 1 for int and 2 for float; {} expects no value. 4294967297 is
    // 2^32 + 1, which a plain cast to 32 bits would turn into 1. 1e300 lies beyond the float
    // maximum of about 3.4e38, and SQLite reads 9e999 as infinity.
    struct Case {
        const char* key;
        const char* type;
        const char* value;  // SQL
        std::optional<float> asFloat;
        std::optional<int> asInt;
        std::optional<std::string> asString;
    } cases[] = {
        {"float", "2", "0.5", 0.5f, {}, {}},
        {"float from an integer", "2", "3", 3.0f, {}, {}},
        {"float as text", "2", "'loud'", {}, {}, {}},
        {"float beyond float range", "2", "1e300", {}, {}, {}},
        {"float below float range", "2", "-1e300", {}, {}, {}},
        {"float infinite", "2", "9e999", {}, {}, {}},
        {"float as bytes", "2", "x'0000803f'", {}, {}, {}},
        {"int", "1", "-7", {}, -7, {}},
        {"int with a fraction", "1", "2.5", {}, {}, {}},
        {"int beyond int range", "1", "4294967297", {}, {}, {}},
        {"int as text", "1", "'5'", {}, {}, {}},
        {"text", "0", "'Kaito'", {}, {}, "Kaito"},
        {"text as a number", "0", "5", {}, {}, {}},
        {"text as bytes", "0", "x'41'", {}, {}, {}},
        {"unknown type", "9", "1", {}, {}, {}},
        {"type as text", "'x'", "1", {}, {}, {}},
    };
    std::string sql;
    for (const auto& c : cases)
        sql += std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.type + ", " +
               c.value + ");";
    ASSERT_TRUE(Exec(file, sql));

    auto store = SettingsStore::Open(file);
    // Each key goes through all three getters, so a good value must also be absent under the two
    // types it was not stored as.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetFloat(c.key), c.asFloat);
        EXPECT_EQ(store->GetInt(c.key), c.asInt);
        EXPECT_EQ(store->GetString(c.key), c.asString);
    }
    EXPECT_EQ(AsideCopies(dir.Path()).size(), 0u) << "odd values are not damage";
}

TEST(SettingsStoreTest, NonFiniteFloatsAreNotStored) {
    auto store = SettingsStore::Open({});
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // A new capture for each value, so the message about one cannot satisfy the check for the
        // next.
        LogCapture log;
        EXPECT_FALSE(store->SetFloat("generalVolume", bad));
        EXPECT_FALSE(store->HasKey("generalVolume"));
        EXPECT_TRUE(log.Contains("generalVolume")) << log.Text();
    }
}

// Every damaged store is kept, however quickly they come.
TEST(SettingsStoreTest, EveryDamagedStoreIsKept) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "settings.db";
    for (int i = 1; i <= 3; ++i) {
        // From the second pass on, this overwrites the new store made by the previous open, which
        // was closed at the end of that pass.
        WriteFile(file, std::string(4096, '\x7f') + "damaged store " + std::to_string(i));
        LogCapture log;
        auto store = SettingsStore::Open(file);
        EXPECT_TRUE(store->IsPersistent()) << log.Text();
        EXPECT_TRUE(log.Contains("moved to")) << log.Text();
    }
    auto copies = AsideCopies(dir.Path());
    ASSERT_EQ(copies.size(), 3u);
    // Past the 4096 filler bytes lies the text that tells the stores apart. Comparing the texts,
    // and not just the number of files, shows that each copy holds a different store.
    std::set<std::string> kept;
    for (const auto& name : copies)
        kept.insert(testing_support::ReadFile(dir.Path() / name).substr(4096));
    EXPECT_EQ(kept,
              (std::set<std::string>{"damaged store 1", "damaged store 2", "damaged store 3"}));
}

}  // namespace
