/*
 * Checks the authored data set and the rules its loader enforces, then the queries that run on the
 * loaded result. The sample set is first loaded as it stands; after that, copies of it with one
 * text edit are loaded and the refusal message is compared. The edits in the tables are refused by
 * LoadGameContent, while a main scene that names no scene passes the load and is caught by
 * RegisterGameContent. The last fixture works on live game content and the user's inventory, where
 * the order of entries decides the answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/JsonManager.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "platform/content/Json.h"
#include "records/ComboProperty.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::CopySampleData;
using testing_support::GameTest;
using testing_support::ReplaceInFile;
using testing_support::SourceDataDir;
using testing_support::TempDir;

namespace {

TEST(OrvaneDataTest, SampleSetLoadsWithItsAuthoredValues) {
    auto content = LoadGameContent(SourceDataDir());
    ASSERT_TRUE(content) << content.ErrorMessage();
    const Orvane& orvane = *content.Value()->Get<CoreContent>().orvane;
    EXPECT_FALSE(orvane.InitializeAdvertsing()) << "headless runs start no adverts";
    EXPECT_EQ(orvane.SceneSettings().MainScene(), "Main");
    ASSERT_EQ(orvane.Host().size(), 1u);
    ASSERT_FALSE(orvane.Host()[0].hostList.empty());
    EXPECT_EQ(orvane.DefaultTheme(), nullptr);
    EXPECT_GE(orvane.SoundSettings().SoundDatabase().GenericFX().size(), 24u);
    EXPECT_FALSE(orvane.SoundSettings().MenuSound().IsNone());
    // The lookup needs both numbers to match. A known first number with an unknown second (1, 5)
    // gives null just as an unknown first number (42, 0) does, so callers must test the pointer
    // before they use it.
    ASSERT_NE(orvane.Maps().GetMapById(1, 0), nullptr);
    EXPECT_EQ(orvane.Maps().GetMapById(1, 0)->playerQuantity, 10);
    EXPECT_EQ(orvane.Maps().GetMapById(1, 5), nullptr);
    EXPECT_EQ(orvane.Maps().GetMapById(42, 0), nullptr);
    // Defaults of keys the sample leaves out.
    EXPECT_FLOAT_EQ(orvane.Maps().GetMapById(1, 0)->offset.y, -0.6f);
    EXPECT_FLOAT_EQ(orvane.FlexibleWindowSettings().scrollWidthMargin, 70);
}

// An empty object is a valid Orvane. Absent lists read as empty, and the advert flag falls back to
// true, the opposite of what the sample set authors, so a file that omits the key turns adverts
// on.
TEST(OrvaneDataTest, MissingListsAreEmptyAndFlagsKeepTheirDefaults) {
    auto orvane = FromJsonText<Orvane>("{}", "orvane.json");
    ASSERT_TRUE(orvane) << orvane.ErrorMessage();
    EXPECT_TRUE(orvane->InitializeAdvertsing());
    EXPECT_TRUE(orvane->HyperSoulDatabase().empty());
    EXPECT_TRUE(orvane->Themes().empty());
    EXPECT_TRUE(orvane->Host().empty());
    EXPECT_EQ(orvane->GetHyperSoulCharacter(1), nullptr);
}

// A copy of the sample data set with one file replaced, for the load errors below.
class BrokenDataTest : public ::testing::Test {
protected:
    // The assertion returns from this helper, not from the test that calls it, so after a failed
    // replacement the test goes on with unchanged data.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        CopySampleData(dir.Path());
        ASSERT_TRUE(ReplaceInFile(dir.Path() / file, from, to)) << from;
    }
    // The refusal of the sample set with one file changed, from a fresh copy; a load that passes
    // is a failure of the test.
    std::string RefusalWith(const std::string& file, const std::string& from,
                            const std::string& to) {
        // The directory is emptied first so that an edit made for an earlier case cannot cause the
        // refusal of a later one. remove_all deletes the directory itself too, hence the
        // create_directories before the copy.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        CopySampleData(dir.Path());
        // A search text that is no longer in the sample file would leave the data valid and test
        // nothing, so it is reported as a failure. The empty result also fails the caller's search
        // for the expected message. The cut to 80 characters keeps long search texts out of the
        // output.
        if (!ReplaceInFile(dir.Path() / file, from, to)) {
            ADD_FAILURE() << file << " holds no " << from.substr(0, 80);
            return {};
        }
        auto content = LoadGameContent(dir.Path());
        // ADD_FAILURE does not stop the function, so the next line still has to cope with a load
        // that passed; it returns an empty text, because there is no error message to read.
        if (content) ADD_FAILURE() << file << " still loads";
        return content ? std::string() : content.ErrorMessage();
    }
    TempDir dir;
};

TEST_F(BrokenDataTest, ErrorsNameTheFileAndThePath) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        // Looked for anywhere in the refusal, so an entry may be just the stable beginning of a
        // message. The invalid JSON case, for instance, stops at "at line" and does not depend on
        // where in the file the key stands.
        const char* expected;
    };
    // Positions in the paths count from 0 and refer to the edited file. Changing id 3 to 7 in the
    // colour list is reported at colorDatabase[3], because an entry's id must equal its index.
    // When one of these texts changes in the sample files, the search text here has to change with
    // it.
    const Case cases[] = {
        {"orvane.json", "\"port\": 5055", "\"port\": \"5055\"",
         "orvane.json: $.host[0].hostList[0].port: expected an integer, found a string"},
        {"orvane.json", "\"initializeAdvertsing\": false", "\"initializeAdvertsing\": 0",
         "orvane.json: $.initializeAdvertsing: expected a boolean"},
        {"orvane.json", "\"sceneSettings\"", "oops \"sceneSettings\"",
         "orvane.json: not valid JSON at line"},
        {"static_components.json", "{\"id\": 3,", "{\"id\": 7,",
         "static_components.json: $.colorDatabase[3].id: is 7, must equal its position 3"},
        {"static_components.json", "\"baseURL\": \"http://127.0.0.1:8080/api/\"",
         "\"baseURL\": 8080", "static_components.json: $.PHPService.baseURL: expected a string"},
        {"static_components.json", "\"timeout\": 15", "\"timeout\": 0",
         "static_components.json: $.PHPService.timeout: must be a positive number of seconds"},
        // A misspelt key would leave its default (here: adverts on) in place without a word.
        {"orvane.json", "\"initializeAdvertsing\"", "\"initializeAdvertising\"",
         "orvane.json: $.initializeAdvertising: unknown key"},
        {"static_components.json", "\"timeout\": 15", "\"timeOut\": 15",
         "static_components.json: $.PHPService.timeOut: unknown key"},
        {"static_components.json", "\"AdsHandler\"", "\"AdHandler\"",
         "static_components.json: $.AdHandler: unknown key"},
        {"races.json", "\"colorSlotIndex\": 0,", "\"colourSlotIndex\": 0,",
         "races.json: $[0].outfitDatabase.database[0].data[0].piece.fragmentData[0]."
         "colourSlotIndex: unknown key"},
        {"game_database.json", "\"recoveryType\": 1", "\"recoveryType\": 1, \"recovery\": 2",
         "game_database.json: $.itemDatabase[3].recovery: unknown key"},
        // What a new character and its stores look up.
        {"static_components.json", "\"vocation\": 2, \"isDefault\": true",
         "\"vocation\": 1, \"isDefault\": true",
         "static_components.json: $.GameSettings.vocationDatabase[1].vocation: duplicate 1"},
        {"static_components.json", "\"vocation\": 4, \"inventoryId\": 31",
         "\"vocation\": 0, \"inventoryId\": 31",
         "static_components.json: $.GameSettings.vocationDatabase[3].vocation: is 0"},
        {"static_components.json", "\"requiredVocation\": 2", "\"requiredVocation\": 0",
         "static_components.json: $.GameSettings.transformations[0].requiredVocation: is 0"},
        {"static_components.json", "{\"Type\": 2, \"AnimationIndex\": 0}",
         "{\"Type\": 1, \"AnimationIndex\": 0}",
         "static_components.json: $.UserAnimationInventory.defaultAnimations[2].Type: duplicate"},
        // The maps rooms are made on, and the lobby's room rules.
        {"orvane.json", "\"playerQuantity\": 10", "\"playerQuantity\": 1",
         "orvane.json: $.maps.mapList[0].maps[0].playerQuantity: a room holds at least 2 players"},
        {"rooms.json", "\"mapId\": 1", "\"mapId\": 4",
         "rooms.json: $.lobbyRooms.data[0].mapId: no map 4 in the map catalogue"},
        {"rooms.json", "\"requiredCurrentDimension\": -1", "\"requiredCurrentDimension\": 1",
         "rooms.json: $.lobbyRooms.data[0].requiredCurrentDimension: the lobby shows no map"},
        {"rooms.json", "\"targetWidth\": 300", "\"targetWidht\": 300",
         "rooms.json: $.roomManager.targetWidht: unknown key"},
        // The walkable lobby's room door.
        {"maps/training-grounds.json", "\"mapId\": 1", "\"mapId\": 4",
         "maps/training-grounds.json: $.hotspots[0].roomHandler.data[0].mapId: no map 4 in the "
         "map catalogue"},
        {"maps/training-grounds.json", "\"requiredCurrentDimension\": 1",
         "\"requiredCurrentDimension\": 9",
         "maps/training-grounds.json: $.hotspots[0].roomHandler.data[0].requiredCurrentDimension: "
         "no map 9 in the map catalogue"},
        {"maps/training-grounds.json", "\"hash\": \"room\"", "\"hash\": \"npc\"",
         "maps/training-grounds.json: $.hotspots[0].hash: 'npc': a map file builds only \"room\" "
         "hotspots"},
        {"maps/training-grounds.json", "\"requireItem\": false,", "\"requireItems\": false,",
         "maps/training-grounds.json: $.hotspots[0].roomHandler.data[0].requireItems: unknown key"},
        {"races.json", "\"techniqueColor\": [3]", "\"techniqueColor\": [9]",
         "races.json: $[0].transformationDatabase[0].data[1].techniqueColor[0]: 9 is not a "
         "position"},
    };
    for (const auto& c : cases) {
        // The cases share one assertion, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.expected);
        std::string refusal = RefusalWith(c.file, c.from, c.to);
        EXPECT_NE(refusal.find(c.expected), std::string::npos) << refusal;
    }
}

// The game names its physics layers in code; the physics file must agree with that list.
TEST_F(BrokenDataTest, PhysicsLayersThatDisagreeWithTheGamesStopTheLoad) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // The three ways to disagree: a layer is missing, has another number, or is unknown to the
    // game. The first search text includes the comma and line break, so that removing the row
    // leaves valid JSON and the layer check is reached instead of a syntax error. The extra layer
    // is inserted right after PipeJump, which makes it index 17.
    const Case cases[] = {
        {"    {\"name\": \"NoTeamShot\", \"number\": 23},\n", "",
         "physics.json: $.layers: names no layer 'NoTeamShot' (the game's layer 23)"},
        {"{\"name\": \"Copy\", \"number\": 16}", "{\"name\": \"Copy\", \"number\": 17}",
         "physics.json: $.layers[6].number: 'Copy' is the game's layer 16, not 17"},
        {"{\"name\": \"PipeJump\", \"number\": 30}",
         "{\"name\": \"PipeJump\", \"number\": 30}, {\"name\": \"Ghost\", \"number\": 31}",
         "physics.json: $.layers[17].name: 'Ghost' is no layer of the game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string refusal = RefusalWith("physics.json", c.from, c.to);
        EXPECT_NE(refusal.find(c.expected), std::string::npos) << refusal;
    }
}

// A double ends near 1.8e308, so 1e400 cannot be represented. The refusal comes from the JSON
// parser, before the type or range of a field is looked at, which is why a number put in place of
// a translated string gives the same message as one in an integer field.
TEST_F(BrokenDataTest, NumbersBeyondTheDoubleRangeAreRefusedInEveryFile) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
    };
    // The edits cover a list element, integer and seconds fields, a negative value and an
    // upper-case exponent, spread over files that are read by different parts of the loader.
    const Case cases[] = {
        {"assets.json", "\"sprites\": [", "\"sprites\": [1e400, "},
        {"orvane.json", "\"port\": 5055", "\"port\": 1e400"},
        {"static_components.json", "\"timeout\": 15", "\"timeout\": -1e400"},
        {"game_database.json", "\"id\": 101,", "\"id\": 1e400,"},
        {"characters.json", "\"helperId\": 0", "\"helperId\": 1E+999"},
        {"technique_settings.json", "\"Settings\": 101", "\"Settings\": 1e400"},
        {"i18n/English.json", "\"Please wait\"", "1e400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string refusal = RefusalWith(c.file, c.from, c.to);
        EXPECT_NE(refusal.find(std::string(c.file) + ": not valid JSON at line "),
                  std::string::npos)
            << refusal;
        EXPECT_NE(refusal.find("number overflow parsing '"), std::string::npos) << refusal;
    }
}

TEST_F(BrokenDataTest, NestingDeeperThanTheLimitIsRefusedInDataAndReplies) {
    // Builds balanced brackets around a 0, so nested(2) is [[0]]. The text is valid JSON, and its
    // depth is the one thing left to refuse.
    auto nested = [](size_t levels) {
        return std::string(levels, '[') + "0" + std::string(levels, ']');
    };
    // Both depths must give the same message, because reading stops at the limit and not at the
    // end of the text.
    for (size_t levels : {size_t{5000}, size_t{150000}}) {
        SCOPED_TRACE(levels);
        // The item table keeps its entries as raw JSON until it reads them one by one.
        std::string refusal = RefusalWith("game_database.json", "\"id\": 101,",
                                          "\"deep\": " + nested(levels) + ", \"id\": 101,");
        EXPECT_NE(refusal.find("game_database.json: not valid JSON at line "), std::string::npos);
        EXPECT_NE(refusal.find(": nested deeper than 128 levels"), std::string::npos) << refusal;

        std::string reply = "{\"sucess\": true, \"data\": " + nested(levels) + "}";
        auto read = JsonManager::GetJsonData(reply);
        ASSERT_FALSE(read);
        // The column follows from the limit. The text before the first bracket is 25 characters
        // long and its object is level 1, so 127 brackets fill the levels up to 128. The 128th
        // bracket opens level 129 and stands at column 25 + 128 = 153.
        EXPECT_EQ(read.ErrorMessage(),
                  "reply: not valid JSON at line 1, column 153: nested deeper than 128 levels");
        // Sucess turns the refusal into a plain false, so a reply nested too deeply looks like an
        // unsuccessful one.
        EXPECT_FALSE(JsonManager::Sucess(reply));
    }
}

TEST_F(BrokenDataTest, RefusalsCutLongValues) {
    const std::string longText(5000, 'x');
    struct Case {
        const char* file;
        std::string from;
        std::string to;
    };
    // Each entry brings an overlong text into the message by another way: as a value, as a key,
    // inside a string broken by a raw line break, as a number of 5001 digits, and as a key entered
    // twice. The raw line break matters, since JSON does not allow one within a string and the
    // long text alone would be a valid translation.
    const Case cases[] = {
        {"orvane.json", "\"menuSound\": \"music/menu\"", "\"menuSound\": \"" + longText + "\""},
        {"character_attributes.json", "\"HumanAttributes\": {",
         "\"" + longText + "\": {\"attributeData\": []}, \"HumanAttributes\": {"},
        {"technique_settings.json", "\"HumanTechniques\": {",
         "\"" + longText +
             "\": {\"techniqueDatabaseReference\": [{\"id\": 1}]}, \"HumanTechniques\": {"},
        {"i18n/English.json", "\"Please wait\"", "\"" + longText + "\n\""},
        {"game_database.json", "\"id\": 101,", "\"id\": 1" + std::string(5000, '0') + ","},
        {"others.json", "{\"key\": \"MOD\"",
         "{\"key\": \"" + longText + "\"}, {\"key\": \"" + longText + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string refusal = RefusalWith(c.file, c.from, c.to);
        // A message that quoted the 5000 characters in full could not stay below 400. The output
        // on failure is cut as well, so that a regression does not flood the log.
        EXPECT_LT(refusal.size(), 400u) << refusal.substr(0, 400);
        EXPECT_NE(refusal.find(std::string(c.file) + ": "), std::string::npos)
            << refusal.substr(0, 400);
        // An ellipsis followed by an opening parenthesis marks the place of the cut. Without this
        // check, a message that left the value out altogether would pass too.
        EXPECT_NE(refusal.find("\u2026 ("), std::string::npos) << refusal.substr(0, 400);
    }
}

TEST_F(BrokenDataTest, MainSceneMustNameAScene) {
    Replace("orvane.json", "\"mainScene\": \"Main\"", "\"mainScene\": \"Lobby2\"");
    // The load succeeds although no scene is called Lobby2; the name is first compared with the
    // scenes at registration. Code that loads content without registering it therefore gets no
    // word of a wrong main scene.
    auto content = LoadGameContent(dir.Path());
    ASSERT_TRUE(content) << content.ErrorMessage();
    Engine engine;
    auto registered = RegisterGameContent(content.Value());
    ASSERT_FALSE(registered);
    EXPECT_NE(registered.ErrorMessage().find("$.sceneSettings.mainScene: 'Lobby2' names no scene"),
              std::string::npos)
        << registered.ErrorMessage();
}

class HyperSoulTest : public GameTest {
protected:
    // Appends without merging, so calling this twice with one id leaves two entries in call order.
    // The unlock test relies on that.
    void Own(int itemId, int amount) {
        APIItemInventory item;
        item.itemId = itemId;
        item.amount = amount;
        StaticComponents::Instance()->UserInventory()->itemInventory.push_back(item);
    }
    const Orvane& orvane() { return *StaticComponents::Instance()->Orvane(); }
};

TEST_F(HyperSoulTest, LookupReturnsTheFirstWithThatId) {
    auto& list = content->Get<CoreContent>().orvane->hyperSoulDatabase;
    ASSERT_GE(list.size(), 2u);
    // The twin is a copy, so changing its id and nickname leaves the second entry of the list as
    // it was.
    HyperSoulCharacter twin = list[1];
    twin.characterId = list[0].characterId;
    twin.nickname = "twin";
    list.push_back(twin);
    // The lookup comes after push_back because growing the list may move its entries, and a
    // pointer taken earlier could then dangle. Comparing addresses afterwards shows that the
    // original was found and not the twin with the same id.
    const HyperSoulCharacter* found = orvane().GetHyperSoulCharacter(list[0].characterId);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &list[0]);
    EXPECT_EQ(orvane().GetHyperSoulCharacter(-3), nullptr);
    // The list belongs to the loaded content and is not a copy, so the twin is taken out again.
    list.pop_back();
}

// The inventory grows to (companion, 0), (12345, 3), (companion, 1). The last entry alone would
// unlock the companion, but the search for its id ends at the first one with amount 0. Raising
// that entry to 2 changes the answer.
TEST_F(HyperSoulTest, UnlockedOnlyWithAnOwnedAmountAboveZero) {
    int companion = orvane().HyperSoulDatabase()[1].characterId;
    EXPECT_FALSE(orvane().AlreadyUnlockedHyperSoul());
    Own(companion, 0);
    EXPECT_FALSE(orvane().AlreadyUnlockedHyperSoul()) << "an amount of 0 is not owned";
    Own(12345, 3);
    EXPECT_FALSE(orvane().AlreadyUnlockedHyperSoul());
    Own(companion, 1);
    // The first owned entry with that id decides: the amount-0 entry comes first.
    EXPECT_FALSE(orvane().AlreadyUnlockedHyperSoul());
    StaticComponents::Instance()->UserInventory()->itemInventory.front().amount = 2;
    EXPECT_TRUE(orvane().AlreadyUnlockedHyperSoul());

    // With no characters to look for, the answer is false even though the inventory now holds an
    // owned companion.
    Orvane empty;
    EXPECT_FALSE(empty.AlreadyUnlockedHyperSoul());
}

}  // namespace
