// The stand-in takes its races, the opponents' outfit and melee steps and the arena's floor from
// the client's data folder, and a folder it cannot use stops it with the file and the JSON path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Json.h"
#include "records/InventoryElement.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/SampleData.h"

using testing_support::CopySampleData;
using testing_support::ReplaceInFile;
using testing_support::SourceDataDir;
using testing_support::TempDir;

namespace {

// Checks the values the loader derives from the real data folder, each against its source file or
// a known figure.
TEST(StandinSampleData, TheShippedDataGivesTheRacesTheOutfitTheStepsAndTheFloor) {
    auto sample = standin::LoadSampleData(SourceDataDir());
    ASSERT_TRUE(sample) << sample.ErrorMessage();
    const standin::SampleData& data = *sample.Value();

    // The base attribute records are the races' own, by the race's name.
    auto movement = platform::ParseJson(
        testing_support::ReadFile(SourceDataDir() / "fighter_movement.json"), "movement");
    ASSERT_TRUE(movement) << movement.ErrorMessage();
    EXPECT_EQ(data.firstRace, 1);
    // Race numbers are matched with their record names in the movement file: 1 with
    // HumanAttributes and 2 with TigermanAttributes.
    for (auto [race, name] :
         {std::pair{1, "HumanAttributes"}, std::pair{2, "TigermanAttributes"}}) {
        auto record = platform::ParseJson(data.BaseAttributes(race), "record");
        ASSERT_TRUE(record) << record.ErrorMessage();
        // Compares parsed values, so spacing in the text makes no difference.
        EXPECT_EQ(record.Value(), movement.Value()["characters"][name]) << race;
    }
    // 99 is no race in the data, so it falls back to race 1, the firstRace checked above.
    EXPECT_EQ(data.BaseAttributes(99), data.BaseAttributes(1)) << "an unknown race gets the first";

    // The opponents wear the second preset's outfit, written as a respawn carries it.
    auto outfit = ReadInventoryElements(data.opponentOutfit, "outfit");
    ASSERT_TRUE(outfit) << outfit.ErrorMessage();
    EXPECT_EQ(outfit.Value().size(), 7u);
    // Reading the outfit and writing it again must give the identical string, which shows that it
    // is already in the form the records' writer produces.
    EXPECT_EQ(WriteInventoryElements(outfit.Value()), data.opponentOutfit);

    EXPECT_EQ(data.comboSteps, (std::vector<std::string>{"CO1", "CO2", "CO3"}));
    // Between the brick column and the pit, on the ground's top.
    EXPECT_FLOAT_EQ(data.groundY, 0);
    EXPECT_FLOAT_EQ(data.minX, -6);
    EXPECT_FLOAT_EQ(data.maxX, 6);
}

// Edits a copy of the data and expects the loaded values to change with it, which values fixed in
// the code would not do. The replacements are asserted, so a failed edit stops the test at once.
TEST(StandinSampleData, ItFollowsTheDataItIsGiven) {
    TempDir folder;
    CopySampleData(folder.Path());
    ASSERT_TRUE(ReplaceInFile(folder.Path() / "combos.json", "\"CO2\"", "\"KX2\""));
    ASSERT_TRUE(ReplaceInFile(folder.Path() / "fighter_movement.json", "\"jumpData\": [8, 6]",
                              "\"jumpData\": [9]"));
    // The pit widens by a cell to the left.
    ASSERT_TRUE(ReplaceInFile(folder.Path() / "maps" / "training-grounds.json",
                              "####################################################....####",
                              "###################################################.....####"));
    auto sample = standin::LoadSampleData(folder.Path());
    ASSERT_TRUE(sample) << sample.ErrorMessage();
    EXPECT_EQ(sample.Value()->comboSteps, (std::vector<std::string>{"CO1", "KX2", "CO3"}));
    auto record = platform::ParseJson(sample.Value()->BaseAttributes(1), "record");
    ASSERT_TRUE(record);
    // The shortened array comes through as it was written, without being filled up to two numbers.
    EXPECT_EQ(record.Value()["jumpData"].dump(), "[9]");
    // The floor's right end moves from 6 to 5.5 when the pit grows by one cell, so a cell is half
    // a unit wide.
    EXPECT_FLOAT_EQ(sample.Value()->maxX, 5.5f);
}

TEST(StandinSampleData, AFolderItCannotUseIsAnErrorNamingTheFileAndThePath) {
    // One broken file: the text to replace, what replaces it, and the part of the message it must
    // lead to, made of the file, the JSON path and the reason.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // A missing key is reported at the object that should hold it, a wrong value at the value
    // itself. Array places count from 0, so $[1] is the second preset.
    const Case cases[] = {
        {"fighter_movement.json", "\"TigermanAttributes\"", "\"Tiger\"",
         "fighter_movement.json: $.characters: has no 'TigermanAttributes' for race 2"},
        {"combos.json", "\"animationHash\": \"CO1\"", "\"animationHash\": 1",
         "combos.json: $.SampleCombos.database[0].animationHash: is a number"},
        {"characters.json", "\"characterOutfit\"", "\"outfits\"",
         "characters.json: $[1]: has no 'characterOutfit'"},
        {"orvane.json", "\"mapObject\": \"Map Training Grounds\"", "\"mapObject\": \"Nowhere\"",
         "orvane.json: $.maps.mapList[0].maps[0].mapObject: 'Nowhere' is built by no file of "
         "maps/"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage cannot cause the next one's error.
        TempDir folder;
        CopySampleData(folder.Path());
        if (std::string(c.file) == "characters.json") {
            // Only the second preset loses its outfits.
            std::string text = testing_support::ReadFile(folder.Path() / c.file);
            // The inner search finds the second preset, the outer one the first outfit key after
            // it. If the preset is not found, the outer search starts past the end and fails too,
            // so the one check below covers both.
            size_t second = text.find("\"characterOutfit\"", text.find("\"characterId\": 2"));
            ASSERT_NE(second, std::string::npos);
            text.replace(second, std::string(c.from).size(), c.to);
            testing_support::WriteFile(folder.Path() / c.file, text);
        } else {
            ASSERT_TRUE(ReplaceInFile(folder.Path() / c.file, c.from, c.to)) << c.file;
        }
        auto sample = standin::LoadSampleData(folder.Path());
        ASSERT_FALSE(sample) << c.file;
        // Only a part is looked for, because the message may also hold the temporary folder's
        // path, which differs between runs.
        EXPECT_NE(sample.ErrorMessage().find(c.expected), std::string::npos)
            << sample.ErrorMessage();
    }

    // The program says so and stops before it serves anything.
    TempDir empty;
    testing_support::ChildProcess program(
        ARENA_STANDIN_PROGRAM, {"--port-web", "0", "--port-game", "0", "--data", empty.Path()},
        true);
    // In an empty folder the error names races.json, and the program ends by itself with status 1.
    EXPECT_EQ(program.WaitForExit(5), 1);
    EXPECT_NE(
        program.Output().find("cannot read the client's data: " +
                              (empty.Path() / "races.json").string() + ": $: cannot be opened"),
        std::string::npos)
        << program.Output();
}

}  // namespace
