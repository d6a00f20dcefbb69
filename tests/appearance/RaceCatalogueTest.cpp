/*
 * Checks the race catalogue from both ends: the sample data must load into races whose links
 * resolve, and one broken value must stop the load with a message naming the file and the JSON
 * path. The first two tests use LoadGameContent alone, the broken cases on an edited temporary
 * copy so that the source data stays as it is. The last one also needs RegisterGameContent, after
 * the load and before it looks races up in the shared settings. Expected ids, counts and messages
 * follow the sample files, down to their indentation.
 */
#include <gtest/gtest.h>

#include <string>

#include "appearance/AppearanceContent.h"
#include "appearance/RaceCatalogue.h"
#include "appearance/RaceObject.h"
#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "core/GameSettings.h"
#include "core/StaticComponents.h"
#include "game/Content.h"
#include "records/BaseCharacter.h"
#include "techniques/TechniquesContent.h"
#include "tests/support/TestEngine.h"

using testing_support::TempDir;

namespace {

TEST(RaceCatalogueTest, SampleRacesDressAFighter) {
    auto loaded = LoadGameContent(testing_support::SourceDataDir());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const auto& races = loaded.Value()->Get<AppearanceContent>().raceDatabase;
    // Fatal, because the next line indexes the list and an empty one would be read out of bounds.
    ASSERT_GE(races.size(), 2u);
    const RaceObject& human = *races[0];
    EXPECT_EQ(human.Id(), 1);
    // The race of the sample techniques.
    ASSERT_NE(human.TechniqueData(), nullptr);
    // Compares addresses, not contents: the race must point at the very settings object the
    // techniques content holds under that name, so an equal copy would fail.
    EXPECT_EQ(
        human.TechniqueData(),
        loaded.Value()->Get<TechniquesContent>().techniqueSettings.at("HumanTechniques").get());
    EXPECT_GE(human.DefaultElement().size(), 5u);
    for (const auto& element : human.DefaultElement()) {
        // Each default element has to resolve to a piece whose first variant holds at least one
        // fragment; a dangling id would leave that part of the fighter undrawn.
        auto piece = human.OutfitDatabase().GetItem(element.type, element.itemId);
        ASSERT_NE(piece, nullptr) << int(element.type);
        ASSERT_NE(piece->Get(0), nullptr);
        EXPECT_FALSE(piece->Get(0)->FragmentData().empty());
    }
    // A piece with a look per stage and a piece only in a later layer group.
    auto hair = human.OutfitDatabase().GetItem(ItemType::Hair, 1);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->VariantCount(), 2u);
    // Hair 5 sits in the Layer2 group. The lookup without a layer does not reach it, while the
    // same id with the layer named does, so callers have to pass the layer for such pieces.
    EXPECT_EQ(human.OutfitDatabase().GetItem(ItemType::Hair, 5), nullptr);
    EXPECT_NE(human.OutfitDatabase().GetItem(ItemType::Hair, ItemLayer::Layer2, 5), nullptr);
    EXPECT_NE(human.GetAlignment(1), nullptr);
    // Every preset character wears pieces of the first race.
    for (const auto& preset : loaded.Value()->Get<CoreContent>().characterList)
        for (const auto& element : preset.GetOufit())
            EXPECT_NE(human.OutfitDatabase().GetItem(element.Type, element.Layer, element.ItemId),
                      nullptr)
                << preset.characterId << " " << int(element.Type) << " " << element.ItemId;
}

TEST(RaceCatalogueTest, BadCatalogueStopsTheLoadWithFileAndPath) {
    // One edit and the error it must cause. The text in from has to occur in the named file
    // exactly, white space included; file falls back to the race file when a case leaves it out.
    struct Case {
        std::string from;
        std::string to;
        const char* error;
        const char* file = kRacesFile;
    };
    // The sample file's own layout: pieces at 14 spaces, fragments at 20.
    const std::string piece = "\n              ";
    // Range cases step just past the limit where they can: a palette of 5 colours has positions 0
    // to 4, so slot 4 becomes 5, and a piece with 1 colour slot accepts index 0 but not 1. For a
    // duplicate id the message gives both places, the second entry (data[1]) and the one that took
    // the id first (data[0]).
    const Case cases[] = {
        {R"("techniqueData": "HumanTechniques")", R"("techniqueData": "Nope")",
         "races.json: $[0].techniqueData: 'Nope' names no database of technique_settings.json"},
        {"\"id\": 2," + piece + "\"type\": 0,", "\"id\": 1," + piece + "\"type\": 0,",
         "races.json: $[0].outfitDatabase.database[1].data[1].id: duplicate 1, already at "
         "$[0].outfitDatabase.database[1].data[0]"},
        {"\"id\": 2," + piece + "\"type\": 0,", "\"id\": 2," + piece + "\"type\": 1,",
         "races.json: $[0].outfitDatabase.database[1].data[1].type: is 1, the group holds type 0"},
        {"\"type\": 0," + piece + "\"colorSlot\": [4]",
         "\"type\": 0," + piece + "\"colorSlot\": [5]",
         "races.json: $[0].outfitDatabase.database[1].data[1].colorSlot[0]: 5 is not a position of "
         "the palette of 5 colours"},
        {"\"outfit/human-hair-2-head\",\n                    \"colorSlotIndex\": 0",
         "\"outfit/human-hair-2-head\",\n                    \"colorSlotIndex\": 1",
         "races.json: $[0].outfitDatabase.database[1].data[1].piece.fragmentData[0]."
         "colorSlotIndex: is 1, the piece has 1 colour slots"},
        {R"("fragmentIndex": 3)", R"("fragmentIndex": 9)",
         "races.json: $[0].outfitDatabase.database[0].data[0].piece.facesetSettings.elementData[0]."
         "data[0].fragmentIndex: is 9, the look has 6 fragments"},
        {R"("outfit/human-hair-2-head")", R"("outfit/none")",
         "races.json: $[0].outfitDatabase.database[1].data[1].piece.fragmentData[0].icon: "
         "'outfit/none' names no sprite"},
        {"\"type\": 0,\n          \"layer\": 1,", "\"type\": 0,\n          \"layer\": 0,",
         "races.json: $[0].outfitDatabase.database[2]: a second group of type 0 and layer 0"},
        {R"({"itemId": 2, "type": 1, "layer": 0})", R"({"itemId": 9, "type": 1, "layer": 0})",
         "races.json: $[0].defaultElement[3]: item 9 of type 1 is not in"},
        {R"("alignment": 1)", R"("alignment": 7)",
         "races.json: $[0].alignmentDatabase[0].alignment: 7 is not a value of its enumeration"},
        {R"("colorDatabase": [3])", R"("colorDatabase": [8])",
         "races.json: $[0].alignmentDatabase[0].colorDatabase[0]: 8 is not a position"},
        {"\"id\": 2,\n    \"alignmentDatabase\"", "\"id\": 1,\n    \"alignmentDatabase\"",
         "races.json: $[1].id: duplicate 1, already at $[0]"},
        {R"("overrideColorType": 1)", R"("overrideColorType": 3)",
         "races.json: $[0].outfitDatabase.database[0].data[0].piece.fragmentData[0]."
         "overrideColorType: 3 is not a value of its enumeration"},
        {R"("id": 1,
    "techniqueData")",
         R"("id": "1",
    "techniqueData")",
         "races.json: $[0].id: expected an integer, found a string"},
        {R"("effectDatabase": "HumanEffects")", R"("effectDatabase": "Nope")",
         "races.json: $[0].effectDatabase: 'Nope' names no race effects of effects.json"},
        // The arena's effect pieces are checked as the races' are.
        {R"("colorDatabase": [4],)", R"("colorDatabase": [9],)",
         "gameplay_fx.json: $.floorCharge.colorDatabase[0]: 9 is not a position", kGameplayFXFile},
        {R"("effects/spark-2")", R"("effects/none")",
         "gameplay_fx.json: $.spark[1].piece.piece.fragmentData[0].icon: 'effects/none' names no "
         "sprite",
         kGameplayFXFile},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that edits do not pile up and each error comes from its
        // own change.
        TempDir dir;
        testing_support::CopySampleData(dir.Path());
        // Without this check an edit that matched nothing would leave valid data, and the case
        // would fail later as if the loader had accepted a bad value.
        ASSERT_TRUE(testing_support::ReplaceInFile(dir.Path() / c.file, c.from, c.to)) << c.from;
        auto content = LoadGameContent(dir.Path());
        ASSERT_FALSE(content) << c.from;
        // Looks for the expected text anywhere in the message, so some cases can give only its
        // beginning, such as "8 is not a position".
        EXPECT_NE(content.ErrorMessage().find(c.error), std::string::npos)
            << c.error << "\n  got: " << content.ErrorMessage();
    }
}

class RaceHubTest : public testing_support::EngineTest {};

TEST_F(RaceHubTest, TheHubsGameSettingsFindRacesById) {
    auto loaded = LoadGameContent(testing_support::SourceDataDir());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    // Registration hands the loaded content to the shared components; the settings are read only
    // after it.
    ASSERT_TRUE(RegisterGameContent(loaded.Value()));
    auto* settings = StaticComponents::Instance()->gameSettings;
    ASSERT_NE(settings, nullptr);
    // Looks up by id, not by position: the race with id 2 is second in the file, at index 1. An id
    // that no race has, such as 3, gives null instead of an error.
    ASSERT_NE(settings->GetRace(2), nullptr);
    EXPECT_EQ(settings->GetRace(2)->Id(), 2);
    EXPECT_EQ(settings->GetRace(3), nullptr);
}

}  // namespace
