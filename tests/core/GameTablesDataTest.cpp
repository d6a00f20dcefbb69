/*
 * Checks the loading of the game's data tables, from single files up to the whole start-up load.
 * The sample data must load completely, with its cross references resolved, and each hub must work
 * on its own copy of it. Small broken files are then given to the individual loaders, and each
 * must be refused with a message naming the file and the path to the bad value. The last tests
 * damage a copy of the sample data and expect the full load to stop with the same kind of message.
 * A load gives either a value or an error text, so each test checks which one it has before
 * reading it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/CoreContent.h"
#include "core/EloDatabase.h"
#include "core/GameDatabase.h"
#include "core/GameMasterHandler.h"
#include "core/GameTables.h"
#include "core/Others.h"
#include "core/StaticComponents.h"
#include "platform/content/AssetManifest.h"
#include "records/AbilityProperty.h"
#include "records/BaseCharacter.h"
#include "records/BaseInventoryItem.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/ItemEnums.h"
#include "records/LocalTechniqueData.h"
#include "records/MobProperty.h"
#include "techniques/TechniqueSettingsDatabase.h"
#include "techniques/TechniquesContent.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestEngine.h"

using testing_support::GameTest;
using testing_support::SourceDataDir;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Tables checked with a lower bound may grow in the sample data without touching this test; those
// checked for an exact size, such as the 50 experience rows or the 5 human techniques, must be
// changed here together with the data.
TEST(GameTablesDataTest, SampleSetLoadsEveryTable) {
    auto loaded = LoadGameContent(SourceDataDir());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    // Both references point into the loaded result, which must therefore stay alive to the end of
    // the test.
    const CoreContent& content = loaded.Value()->Get<CoreContent>();
    const GameDatabase& db = *content.gameDatabase;

    EXPECT_GE(db.coinDatabase.size(), 3u);
    ASSERT_NE(db.GetCoin(CoinType::coin1), nullptr);
    EXPECT_EQ(db.GetCoin(CoinType::coin1)->Name(), "Gold");

    // Sets keep each kind once however many items share it, so the comparison below asks for
    // exactly these five types and no other.
    std::set<InventoryItemType> types;
    std::set<RecoveryItemType> recoveries;
    for (const auto& item : db.itemDatabase) {
        types.insert(item->Type());
        // The cast gives null for an item that is not a recovery item, so only real ones add their
        // kind.
        if (auto recovery = std::dynamic_pointer_cast<const RecoveryInventoryItem>(item))
            recoveries.insert(recovery->RecoveryType());
    }
    EXPECT_GE(db.itemDatabase.size(), 12u);
    EXPECT_EQ(types,
              (std::set<InventoryItemType>{InventoryItemType::None, InventoryItemType::Outfit,
                                           InventoryItemType::Bean, InventoryItemType::Tech,
                                           InventoryItemType::Clan}));
    EXPECT_EQ(recoveries.size(), 3u) << "HP, MP and ST";
    ASSERT_FALSE(db.GenericShop().empty());
    // Compares addresses, not ids: an equal copy of the item would fail.
    EXPECT_EQ(db.GenericShop()[0].get(), db.GetItem(db.GenericShop()[0]->id))
        << "the shop lists the same records";

    ASSERT_EQ(db.Experience().experienceTable.size(), 50u);
    EXPECT_EQ(db.Experience().GetExperience(0)->experience, 0);
    EXPECT_LT(db.Experience().GetExperience(1)->experience,
              db.Experience().GetExperience(2)->experience);
    EXPECT_EQ(db.mobs.size(), 2u);
    ASSERT_EQ(db.CharacterHelper().size(), 2u);
    // The value a record keeps when its file leaves the key out; the loader accepts it although it
    // is no item's id.
    EXPECT_EQ(db.CharacterHelper()[0].requiredItem, -1);
    EXPECT_FALSE(db.GetAbilityData("dash", Vocation::Ninja).empty());

    ASSERT_EQ(content.characterList.size(), 2u);
    EXPECT_FALSE(content.characterList[0].GetOufit().empty());
    EXPECT_FALSE(content.characterList[0].Techniques().empty());
    EXPECT_FALSE(content.privilegeTags.empty());
    // The count is asserted first because at() throws on a missing key.
    ASSERT_EQ(content.characterAttributes.count("HumanAttributes"), 1u);
    EXPECT_GT(content.characterAttributes.at("HumanAttributes").Power().value, 0);
    const auto& techniqueSettings = loaded.Value()->Get<TechniquesContent>().techniqueSettings;
    ASSERT_EQ(techniqueSettings.count("HumanTechniques"), 1u);
    EXPECT_EQ(techniqueSettings.at("HumanTechniques")->TechniqueDatabase().size(), 5u);
    ASSERT_TRUE(content.eloDatabase && content.others);
    EXPECT_NE(content.eloDatabase->Get(1), nullptr);
    EXPECT_EQ(content.others->GetPlayerRanking(0), 0);
}

// These tests need the running engine that GameTest brings. They have a suite of their own because
// GoogleTest does not allow TEST and TEST_F to share a suite name.
class HubTablesTest : public GameTest {};

TEST_F(HubTablesTest, EachHubStartsFromACopyOfTheTables) {
    StaticComponents* hub = StaticComponents::Instance();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->GameDatabase);
    // Different addresses show that the hub has a database object of its own, while the sizes and
    // names below show that its content came across.
    EXPECT_NE(hub->GameDatabase.get(), content->Get<CoreContent>().gameDatabase.get());
    EXPECT_EQ(hub->characterList.size(), content->Get<CoreContent>().characterList.size());
    ASSERT_NE(hub->GetCharacterById(2), nullptr);
    EXPECT_EQ(hub->GetCharacterById(2)->CharacterName(), "Brann");

    // The id is taken from the data instead of being written out, so renumbering the items does
    // not break the test. With several Bean items the last one is used.
    int bean = 0;
    for (const auto& item : hub->GameDatabase->itemDatabase)
        if (item->type == InventoryItemType::Bean) bean = item->id;
    // After this lookup the hub's database holds its recoveryItems while the loaded one still has
    // none. If both were one object, the two checks below could not both pass.
    ASSERT_NE(hub->GameDatabase->GetRecoveryItem(bean), nullptr);
    EXPECT_TRUE(hub->GameDatabase->recoveryItems.has_value());
    EXPECT_FALSE(content->Get<CoreContent>().gameDatabase->recoveryItems.has_value())
        << "the loaded tables stay untouched";
}

// Small fixtures, one per kind of error, through the same loaders the program uses.
class TableFileErrorsTest : public ::testing::Test {
protected:
    // The smallest surroundings the loaders need: a manifest with one known sprite, and two helper
    // figures with ids 0 and 1. A helperId of 2 is therefore the first that names nothing. The
    // manifest's source is the name that messages about unknown assets give.
    TableFileErrorsTest() {
        assets.sprites = {"icons/ok"};
        assets.source = "assets.json";
        tables.characterHelper.resize(2);
        tables.characterHelper[1].id = 1;
    }
    // The name matters, because messages begin with it. Cases that share a name overwrite each
    // other's file, which works because each one is loaded before the next is written.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto file = dir.Path() / name;
        WriteFile(file, text);
        return file;
    }
    TempDir dir;
    platform::AssetManifest assets;
    GameDatabase tables;
};

TEST_F(TableFileErrorsTest, EachErrorNamesTheFileAndThePath) {
    using Load = std::function<std::string(const std::filesystem::path&)>;
    // The loaders return different result types, so this turns any of them into a string. A
    // fixture that loads by mistake gives "loaded", which contains none of the expected texts and
    // so fails its case visibly.
    auto error = [](const auto& result) {
        return result ? std::string("loaded") : result.ErrorMessage();
    };
    // The loaders take different arguments; wrapping each as a call on a path alone lets one table
    // drive them all. The wrappers hold references to this test's locals and must not outlive it.
    Load database = [&](const auto& file) { return error(LoadGameDatabase(file, &assets)); };
    Load characters = [&](const auto& file) {
        // The 5 is the size of the palette, so positions 0 to 4 are valid and the colour 5 in the
        // table below is the first one refused.
        return error(LoadCharacters(file, &assets, tables, 5));
    };
    Load tags = [&](const auto& file) { return error(LoadPrivilegeTags(file)); };
    Load attributes = [&](const auto& file) { return error(LoadCharacterAttributes(file)); };
    Load elo = [&](const auto& file) { return error(LoadEloDatabase(file, &assets)); };
    Load others = [&](const auto& file) { return error(LoadOthers(file, &assets)); };

    // Only the inside of an object: cases add the braces and the table under test. It supplies
    // items 1 and 2, so the reference to item 2 in those cases is good and the error must point at
    // the second entry, as in genericShop [2, 9], where 9 is at index 1.
    const std::string items =
        R"("itemDatabase": [{"id": 1, "type": 1}, {"id": 2, "type": 2, "recoveryType": 1}])";
    // The expected text is only a part of the message, from the file name up to the point that
    // matters.
    struct Case {
        const char* what;
        const char* file;
        Load load;
        std::string text;
        std::string expected;
    };
    // A duplicate is reported at its later position and may name the earlier one: ids 1, 3, 1 give
    // index 2, already at index 0. The two attribute cases also fix an order of checks: both have
    // a single entry where 8 are needed, yet the one with Type 9 must report the type, so values
    // are checked before the count.
    const Case cases[] = {
        {"does not parse", "game_database.json", database, "{\"mobs\": [",
         "game_database.json: not valid JSON at line 1"},
        {"wrong type", "game_database.json", database, R"({"coinDatabase": [{"type": "gold"}]})",
         "game_database.json: $.coinDatabase[0].type: expected an integer, found a string"},
        {"wrong type inside an item", "game_database.json", database,
         R"({"itemDatabase": [{"id": 1, "consumable": 1}]})",
         "game_database.json: $.itemDatabase[0].consumable: expected a boolean"},
        {"enumeration value out of its set", "game_database.json", database,
         R"({"itemDatabase": [{"id": 1, "type": 5}]})",
         "game_database.json: $.itemDatabase[0].type: 5 is not a value of its enumeration"},
        {"Bean without its recovery kind", "game_database.json", database,
         R"({"itemDatabase": [{"id": 1, "type": 2}]})",
         "game_database.json: $.itemDatabase[0].recoveryType: a Bean item is a recovery item"},
        {"duplicate item id", "game_database.json", database,
         R"({"itemDatabase": [{"id": 1, "type": 1}, {"id": 3}, {"id": 1, "type": 3}]})",
         "game_database.json: $.itemDatabase[2].id: duplicate 1, already at $.itemDatabase[0]"},
        {"duplicate coin type", "game_database.json", database,
         R"({"coinDatabase": [{"type": 1}, {"type": 1}]})",
         "game_database.json: $.coinDatabase[1].type: duplicate 1, already at $.coinDatabase[0]"},
        {"duplicate mob id", "game_database.json", database, R"({"mobs": [{"id": 4}, {"id": 4}]})",
         "game_database.json: $.mobs[1].id: duplicate 4"},
        {"shop names no item", "game_database.json", database,
         "{" + items + R"(, "genericShop": [2, 9]})",
         "game_database.json: $.genericShop[1]: 9 names no item of $.itemDatabase"},
        {"licence names no item", "game_database.json", database,
         R"({"itemDatabase": [{"id": 1, "type": 1, "licenseToPurchase": [{"itemId": 7, "itemAmount": 1}]}]})",
         "game_database.json: $.itemDatabase[0].licenseToPurchase[0].itemId: 7 names no item"},
        {"ability licence names no item", "game_database.json", database,
         "{" + items +
             R"(, "abilityDatabase": [{"id": 1, "licenseId": 2}, {"id": 2, "licenseId": 8}]})",
         "game_database.json: $.abilityDatabase[1].licenseId: 8 names no item"},
        {"helper id is not its position", "game_database.json", database,
         R"({"characterHelper": [{"id": 0}, {"id": 5}]})",
         "game_database.json: $.characterHelper[1].id: is 5, must equal its position 1"},
        {"helper needs an unknown item", "game_database.json", database,
         R"({"characterHelper": [{"id": 0, "requiredItem": 33}]})",
         "game_database.json: $.characterHelper[0].requiredItem: 33 names no item"},
        {"asset not in the manifest", "game_database.json", database,
         R"({"mobs": [{"id": 1, "rendererSettings": {"sprite": "mobs/missing"}}]})",
         "game_database.json: $.mobs[0].rendererSettings.sprite: 'mobs/missing' names no sprite of "
         "assets.json"},
        {"duplicate preset id", "characters.json", characters,
         R"([{"characterId": 1}, {"characterId": 1}])",
         "characters.json: $[1].characterId: duplicate 1"},
        {"preset helper names nothing", "characters.json", characters,
         R"([{"characterId": 1, "techniques": [{"slotIndex": 0, "Id": 1, "helperId": 2}]}])",
         "characters.json: $[0].techniques[0].helperId: 2 names no helper figure"},
        {"preset slot outside 0..2", "characters.json", characters,
         R"([{"characterId": 1, "techniques": [{"slotIndex": 3, "Id": 1}]}])",
         "characters.json: $[0].techniques[0].slotIndex: is 3"},
        {"preset colour outside the palette", "characters.json", characters,
         R"([{"characterId": 1, "characterOutfit": [{"outfit": [{"data": [{"ItemId": 1, "ColorData": [0, 5]}]}]}]}])",
         "characters.json: $[0].characterOutfit[0].outfit[0].data[0].ColorData[1]: 5 is not a "
         "position of the palette"},
        {"preset icon not in the manifest", "characters.json", characters,
         R"([{"characterId": 1, "characterIcon": "icons/nope"}])",
         "characters.json: $[0].characterIcon: 'icons/nope' names no sprite"},
        {"duplicate privilege", "privilege_tags.json", tags,
         R"([{"privilege": 1}, {"privilege": 2}, {"privilege": 1}])",
         "privilege_tags.json: $[2].privilege: duplicate 1, already at $[0]"},
        {"attributes short of a position", "character_attributes.json", attributes,
         R"({"Human": {"attributeData": [{"Type": 1, "value": 1}]}})",
         "character_attributes.json: $.Human.attributeData: has 1 entries, needs 8"},
        {"attribute type out of its set", "character_attributes.json", attributes,
         R"({"Human": {"attributeData": [{"Type": 9, "value": 1}]}})",
         "character_attributes.json: $.Human.attributeData[0].Type: 9 is not a value"},
        {"duplicate elo id", "elo_database.json", elo, R"({"database": [{"id": 2}, {"id": 2}]})",
         "elo_database.json: $.database[1].id: duplicate 2"},
        {"duplicate nickname key", "others.json", others,
         R"({"nicknameProperties": [{"key": "GM"}, {"key": "GM"}]})",
         "others.json: $.nicknameProperties[1].key: duplicate 'GM'"},
        {"others sprite not in the manifest", "others.json", others,
         R"({"eloSprites": ["icons/ok", "elo/x"]})",
         "others.json: $.eloSprites[1]: 'elo/x' names no sprite"},
    };
    for (const auto& c : cases) {
        // All cases run through the same lines below, so the trace is what tells which one failed.
        SCOPED_TRACE(c.what);
        std::string message = c.load(Write(c.file, c.text));
        // Searches instead of comparing whole messages, so wording after the expected part may
        // change freely.
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST_F(TableFileErrorsTest, MissingKeysKeepTheRecordDefaults) {
    // The helper has no id either. It still passes the rule that an id equals its position,
    // because it stands at position 0 and the default fits; a second helper would have to give its
    // id.
    auto db =
        LoadGameDatabase(Write("game_database.json",
                               R"({"characterHelper": [{"name": "Kito"}], "mobs": [{"id": 2}]})"),
                         &assets);
    ASSERT_TRUE(db) << db.ErrorMessage();
    EXPECT_EQ(db->characterHelper[0].requiredItem, -1);
    EXPECT_TRUE(db->mobs[0].onDeathSound.IsNone());
    // A table left out of the file altogether is an empty table, not an error.
    EXPECT_TRUE(db->itemDatabase.empty() && db->coinDatabase.empty() &&
                db->Experience().experienceTable.empty());
    // Loading alone does not fill this; in the hub test it holds a value after a recovery item has
    // been looked up.
    EXPECT_FALSE(db->recoveryItems.has_value());
}

// The start-up load stops at a bad table file too, naming it.
TEST(GameTablesDataTest, StartUpLoadStopsOnABadTableFile) {
    TempDir dir;
    // Works on a copy, so the damage done below never reaches the sample data other tests read.
    testing_support::CopySampleData(dir.Path());
    // Asserted because without the edit the data would load and the test would prove nothing about
    // bad files. The sample has two helper figures, so 7 names none of them.
    ASSERT_TRUE(testing_support::ReplaceInFile(dir.Path() / "characters.json", "\"helperId\": 0",
                                               "\"helperId\": 7"));
    auto content = LoadGameContent(dir.Path());
    ASSERT_FALSE(content);
    // The indexes follow the sample file: the first preset's third technique. Reordering either in
    // the data means changing this text.
    EXPECT_NE(content.ErrorMessage().find(
                  "characters.json: $[0].techniques[2].helperId: 7 names no helper figure"),
              std::string::npos)
        << content.ErrorMessage();

    // characters.json is still bad at this point, yet the error must now be about assets.json, so
    // the manifest has to be read before the presets are checked.
    std::filesystem::remove(dir.Path() / "assets.json");
    content = LoadGameContent(dir.Path());
    ASSERT_FALSE(content);
    EXPECT_NE(content.ErrorMessage().find("assets.json: cannot be read"), std::string::npos)
        << content.ErrorMessage();
}

// And at a bad animator controller, with its path inside the controller.
TEST(GameTablesDataTest, StartUpLoadStopsOnABadAnimatorController) {
    // A controller's transitions name their target states by text, so a misspelt name can only be
    // caught by looking it up among the states; this test shows that it happens at load.
    TempDir dir;
    testing_support::CopySampleData(dir.Path());
    // "Idel" is the name of no state, so a transition that led to "Idle" now leads nowhere. The
    // result is asserted for the same reason as in the test above.
    ASSERT_TRUE(testing_support::ReplaceInFile(
        dir.Path() / "render.json", "\"destination\": \"Idle\"", "\"destination\": \"Idel\""));
    auto content = LoadGameContent(dir.Path());
    ASSERT_FALSE(content);
    // The path goes through the controller's name to the state and its transition. The 17 is a
    // position in the sample's state list, so adding, removing or moving a state ahead of it
    // changes the expected text.
    EXPECT_NE(content.ErrorMessage().find("render.json: $.animatorControllers.animators/"
                                          "fighter-body.states[17].transitions[0].destination: "
                                          "'Idel' names no state"),
              std::string::npos)
        << content.ErrorMessage();
}

}  // namespace
