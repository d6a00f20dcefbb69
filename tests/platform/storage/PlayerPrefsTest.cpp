#include <gtest/gtest.h>

#include <filesystem>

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
    std::string nasty = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetString(nasty, nasty);
    PlayerPrefs::SetInt("after", 3);
    EXPECT_EQ(PlayerPrefs::GetString(nasty), nasty);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST(SettingsStoreTest, DamagedFileIsMovedAsideAndDefaultsAreUsed) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "settings.db";
    WriteFile(file, std::string(4096, '\x7f') + "definitely not a database");
    LogCapture log;
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("moved to")) << log.Text();
    EXPECT_FALSE(store->GetFloat("generalVolume").has_value());
    EXPECT_TRUE(store->SetFloat("generalVolume", 0.7f));
    store.reset();

    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find("settings.db.damaged-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_FLOAT_EQ(SettingsStore::Open(file)->GetFloat("generalVolume").value_or(0), 0.7f);
}

TEST(SettingsStoreTest, UnwritableFolderFallsBackToMemory) {
    LogCapture log;
    auto store = SettingsStore::Open("/proc/arena-no-such-place/settings.db");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(store->GetInt("k").value_or(0), 1);
    EXPECT_TRUE(log.Contains("will not be kept")) << log.Text();
}

}  // namespace
