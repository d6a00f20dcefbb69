/*
 * Checks the animation table and the game style that the arena plays by, first as the loaded scene
 * exposes them and then through the loaders that read them from JSON. The scene tests read live
 * components after LoadScene. The data tests need no scene: they write or alter files in a
 * temporary directory, load them and compare the error text, which must name the file and the JSON
 * path of the bad value.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Content.h"
#include "match/GameplayComponents.h"
#include "match/GameplayDatabase.h"
#include "match/GameplayDatabaseLoader.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestEngine.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

class GameplayDatabaseTest : public testing_support::GameTest {};

TEST_F(GameplayDatabaseTest, TheArenaNamesEveryAnimationTheSpawnValuesChoose) {
    LoadScene("Multiplayer");
    GameplayDatabase* database = GameplayDatabase::instance.Get();
    ASSERT_NE(database, nullptr) << "the arena scene carries its database";
    EXPECT_EQ(database->GetAnimation(0, 0), "I");
    EXPECT_EQ(database->GetAnimation(0, 1), "I1");
    // The first argument picks the group and the second the variant id. No variant 7 exists in
    // group 0, so the lookup falls back to the group's default, "I".
    EXPECT_EQ(database->GetAnimation(0, 7), "I") << "an unknown variant plays the default";
    EXPECT_EQ(database->GetAnimation(1, 0), "E");
    EXPECT_EQ(database->GetAnimation(2, 1), "R1");
}

TEST_F(GameplayDatabaseTest, TheArenaPlaysByTheGameStyleOfItsFile) {
    LoadScene("Multiplayer");
    GameplayComponents* arena = GameplayComponents::instance.Get();
    ASSERT_NE(arena, nullptr);
    const GameStyle& style = arena->GameStyle;
    EXPECT_EQ(style.name, "Unlimited");
    EXPECT_EQ(style.style, BattleStyle::Unlimited);
    EXPECT_TRUE(style.allowDash);
    EXPECT_TRUE(style.allowTeleport);
    EXPECT_TRUE(style.allowStum);
    EXPECT_FALSE(style.legacyCombat);
}

TEST(GameStyleData, ABadStyleStopsTheLoadNamingFileAndPath) {
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {R"("style": 1)", R"("style": 2)", "game_style.json: $.style: 2 is not a value"},
        {R"("allowDash": true)", R"("allowDash": "yes")",
         "game_style.json: $.allowDash: expected a boolean"},
    };
    for (const Case& c : cases) {
        // A fresh copy of the sample data for each case keeps one broken value from leaking into
        // the next, so the error found belongs to this replacement.
        TempDir dir;
        testing_support::CopySampleData(dir.Path());
        // Fails the case if the sample file no longer contains the text to replace; otherwise an
        // unchanged file would load and hide the real cause.
        ASSERT_TRUE(testing_support::ReplaceInFile(dir.Path() / "game_style.json", c.from, c.to));
        auto content = LoadGameContent(dir.Path());
        ASSERT_FALSE(content) << c.to;
        EXPECT_NE(content.ErrorMessage().find(c.error), std::string::npos)
            << c.error << "\n  got: " << content.ErrorMessage();
    }
}

TEST(GameplayDatabaseData, EachErrorNamesTheFileAndThePath) {
    TempDir dir;
    const std::string idle = R"({"type": 0, "data": [{"hash": "I", "id": 0}], "defaultHash": "I"})";
    const std::string energy = R"({"type": 1, "data": [], "defaultHash": "E"})";
    // The variant's empty hash is accepted, unlike an empty defaultHash, which is an error in the
    // cases below.
    const std::string run = R"({"type": 2, "data": [{"hash": "", "id": 1}], "defaultHash": "R"})";
    auto file = [](const std::string& groups) {
        return R"({"animationDatabase": [)" + groups + "]}";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // Indexes in the paths count from 0, so a second idle group placed fourth is reported at [3],
    // with the first one at [0]. Two cases also fix the order of the checks: "not a type" and
    // "wrong type" both lack a run group, yet the bad value is reported and not the missing group.
    const Case cases[] = {
        {"all three, an unnamed variant", file(idle + "," + energy + "," + run), "loaded"},
        {"no run group", file(idle + "," + energy),
         "$.animationDatabase: has no group of type 2 (0 idle, 1 energy, 2 run)"},
        {"a type twice", file(idle + "," + energy + "," + run + "," + idle),
         "$.animationDatabase[3].type: duplicate 0, already at $.animationDatabase[0]"},
        {"not a type", file(idle + "," + energy + "," + R"({"type": 3, "defaultHash": "R"})"),
         "$.animationDatabase[2].type: 3 is not a value of its enumeration"},
        {"no default", file(idle + "," + energy + "," + R"({"type": 2, "defaultHash": ""})"),
         "$.animationDatabase[2].defaultHash: is empty, must name an animation"},
        {"a variant id twice",
         file(R"({"type": 0, "data": [{"hash": "I", "id": 1}, {"hash": "I1", "id": 1}],)"
              R"( "defaultHash": "I"},)" +
              energy + "," + run),
         "$.animationDatabase[0].data[1].id: duplicate 1, already at "
         "$.animationDatabase[0].data[0]"},
        {"wrong type", file(R"({"type": 0, "defaultHash": 5})"),
         "$.animationDatabase[0].defaultHash: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = dir.Path() / "gameplay_database.json";
        WriteFile(path, c.text);
        auto loaded = LoadGameplayDatabase(path);
        // Success becomes the word "loaded", so good and bad files go through the same comparison.
        std::string got = loaded ? std::string("loaded") : loaded.ErrorMessage();
        EXPECT_TRUE(testing_support::LoadedAsExpected(got, path, c.expected));
    }
}

}  // namespace
