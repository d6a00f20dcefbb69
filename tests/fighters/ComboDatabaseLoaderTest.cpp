/*
 * Checks how melee combo databases are read from JSON, from the sample data to broken input. A
 * good file keeps its steps in authored order and finds them by exact name; a bad one yields an
 * error with the file and the JSON path of the fault. The reference from a race to its database is
 * checked by the full content load, since it spans two files.
 */
#include <gtest/gtest.h>

#include <string>

#include "fighters/ComboDatabaseLoader.h"
#include "game/Content.h"
#include "platform/content/AssetManifest.h"
#include "tests/support/TestEngine.h"

using testing_support::CopySampleData;
using testing_support::ReplaceInFile;
using testing_support::SourceDataDir;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(ComboDatabaseLoaderTest, TheSampleStepsLoadInOrderAndAreFoundByName) {
    auto assets = platform::AssetManifest::Load(SourceDataDir() / "assets.json");
    ASSERT_TRUE(assets) << assets.ErrorMessage();
    auto loaded = LoadComboDatabases(SourceDataDir() / "combos.json", &assets.Value());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const ComboDatabase& combos = *loaded->at("SampleCombos");
    ASSERT_EQ(combos.database.size(), 3u);
    EXPECT_EQ(combos.database[0].Hash(), "CO1");
    // Comparing addresses shows that the lookup returns the stored step itself, not a copy.
    EXPECT_EQ(combos.GetProperty("CO3"), &combos.database[2]);
    EXPECT_EQ(combos.GetProperty("co3"), nullptr);  // exact names only
    EXPECT_TRUE(combos.GetProperty("CO3")->DamageProperty().DamageSettings.Active());
    EXPECT_TRUE(combos.GetProperty("CO2")->ProxyVariables().keepEnableCollider);
}

TEST(ComboDatabaseLoaderTest, EachErrorNamesTheFileAndThePath) {
    TempDir dir;
    // The manifest lists no clips, so whatever sound a step names is unknown.
    platform::AssetManifest assets;
    assets.source = "assets.json";
    // Wraps the steps in a single race called "Race"; the indexes in the expected paths count
    // within this list.
    auto steps = [](const std::string& list) {
        return R"({"Race": {"database": [)" + list + "]}}";
    };
    // The timing is pasted in as raw JSON members, so a case can leave one out.
    auto step = [](const char* hash, const char* timing) {
        return std::string(R"({"animationHash": ")") + hash + R"(", "clientVariables": {)" +
               timing + "}}";
    };
    // Valid timing, with the hit at 0.1 inside a step of 0.3, so a case that uses it fails only
    // for the fault it is about.
    const char* ok = R"("totalTime": 0.3, "hitAtTime": 0.1)";
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Each expected text is only a part of the message, matched by substring. The hit moment's
    // upper bound is exclusive: 0.3 in a step of 0.3 is already refused.
    const Case cases[] = {
        {"no steps", steps(""), "combos.json: $.Race.database: a melee database needs at least"},
        {"a name twice", steps(step("CO1", ok) + "," + step("CO1", ok)),
         "$.Race.database[1].animationHash: duplicate 'CO1', already at $.Race.database[0]"},
        {"no name", steps(step("", ok)), "$.Race.database[0].animationHash: a step needs"},
        {"no duration", steps(step("CO1", R"("hitAtTime": 0)")),
         "$.Race.database[0].clientVariables.totalTime: a step must last"},
        {"the hit moment past the step",
         steps(step("CO1", R"("totalTime": 0.3, "hitAtTime": 0.3)")),
         "$.Race.database[0].clientVariables.hitAtTime: the hit moment must be"},
        {"a knock-back mode out of its set",
         steps(R"({"animationHash": "CO1", "clientVariables": {"totalTime": 1},
                  "damageProperty": {"DamageSettings": {"forceMode": 4}}})"),
         "$.Race.database[0].damageProperty.DamageSettings.forceMode: 4 is not a value"},
        {"a clip not in the manifest",
         steps(R"({"animationHash": "CO1", "clientVariables": {"totalTime": 1},
                  "soundEffect": "fx/none"})"),
         "$.Race.database[0].soundEffect: 'fx/none' names no audio clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir.Path() / "combos.json", c.text);
        auto loaded = LoadComboDatabases(dir.Path() / "combos.json", &assets);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.ErrorMessage().find(c.expected), std::string::npos)
            << loaded.ErrorMessage();
    }
}

TEST(ComboDatabaseLoaderTest, ARaceMustNameAMeleeDatabaseThatExists) {
    TempDir dir;
    CopySampleData(dir.Path());
    // The replacement has to succeed, or the load below would run on intact data and prove
    // nothing.
    ASSERT_TRUE(ReplaceInFile(dir.Path() / "races.json", R"("meleeDatabase": "SampleCombos")",
                              R"("meleeDatabase": "NoSuchCombos")"));
    auto content = LoadGameContent(dir.Path());
    ASSERT_FALSE(content);
    EXPECT_NE(content.ErrorMessage().find("races.json: $[0].meleeDatabase: 'NoSuchCombos' names "
                                          "no database of"),
              std::string::npos)
        << content.ErrorMessage();
}

}  // namespace
