/*
 * Fills the game's lookup tables and records by hand or from JSON and compares what their
 * accessors return for hits, misses, duplicates and positions out of range. The plain tests build
 * their records on the stack, while the game master test loads real scenes and reads the table
 * those scenes hold. Lookups that count as caller errors must give a harmless default and one
 * logged error, which a log capture created just before the bad calls records. Where an id or name
 * occurs twice, the first entry is expected to win.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AttributeData.h"
#include "core/CharacterAttribute.h"
#include "core/CoreContent.h"
#include "core/EloDatabase.h"
#include "core/GameMasterHandler.h"
#include "core/Others.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "records/BaseCharacter.h"
#include "records/LocalTechniqueData.h"
#include "tests/support/GameTest.h"

using testing_support::GameTest;

namespace {

// Counts how often the "error: " prefix occurs in the captured text, so a message that itself
// contains the prefix would count twice.
size_t ErrorLines(const platform::LogCapture& log) {
    size_t count = 0;
    for (size_t at = log.Text().find("error: "); at != std::string::npos;
         at = log.Text().find("error: ", at + 1))
        ++count;
    return count;
}

TEST(OthersTest, PlayerRankingIsTheLastPositionAtOrBelowTheKills) {
    struct Case {
        std::vector<int> rankValues;
        int kills;
        int expected;
    };
    // With values 0, 10, 50 and 49 kills, 10 fits and 50 does not, so the answer is position 1.
    // When no value fits, or the list is empty, the answer is -1.
    const Case cases[] = {
        {{0, 10, 50}, 0, 0},
        {{0, 10, 50}, 60, 2},
        {{0, 10, 50}, 10, 1},
        {{0, 10, 50}, 49, 1},
        {{5, 10}, 0, -1},
        {{}, 3, -1},
        // Not sorted: still the last position whose value fits.
        {{10, 0, 30}, 12, 1},
    };
    for (const auto& c : cases) {
        Others others;
        others.rankValues = c.rankValues;
        EXPECT_EQ(others.GetPlayerRanking(c.kills), c.expected) << "kills " << c.kills;
    }
}

TEST(OthersTest, TeamsAndDamageFormulas) {
    Others others;
    // Only 12 and 13 map to teams of their own. Each other value tried, a negative one included,
    // falls through to 23.
    for (auto [team, expected] : {std::pair{12, 21}, {13, 22}, {0, 23}, {14, 23}, {-12, 23}})
        EXPECT_EQ(others.GetEspecialTeam(team), expected) << team;

    // (special + enemy) / defence / divisor, divisor by the kind of hit.
    struct Case {
        bool kiBlast;
        bool defending;
        float expected;
    };
    // (10 + 20) / 2 is 15, so the four expected results correspond to divisors of 30, 15, 10 and
    // 5. A ki blast or a defending target each lowers the damage.
    for (const Case& c :
         {Case{true, true, 0.5f}, {true, false, 1.f}, {false, true, 1.5f}, {false, false, 3.f}})
        EXPECT_FLOAT_EQ(others.CalculeDamage(10, 20, 2, c.kiBlast, c.defending), c.expected)
            << c.kiBlast << c.defending;
    // 40 / 2 is 20, so the flag changes the divisor from 10 to 20 and halves the result.
    EXPECT_FLOAT_EQ(others.CalculeMeleeDamage(40, 2, true), 1.f);
    EXPECT_FLOAT_EQ(others.CalculeMeleeDamage(40, 2, false), 2.f);
    EXPECT_FLOAT_EQ(others.GetUpgradeExtra(0.5f, 3), 1.5f);
}

TEST(OthersTest, NamedAndPositionalLookups) {
    Others others;
    // The repeated "GM" proves that the lookup stops at the first match.
    others.nicknameProperties = {{"GM", "Game Master"}, {"GM", "second"}};
    others.layerData = {{3, "Base"}, {4, "Detail"}};
    others.colorProps = {{"Gold", {1, 0.8f, 0, 1}, "#FFCC00"}, {"Sky", {0, 0.7f, 1, 1}, "#00B2FF"}};
    others.inGameRankSprite = {"ranks/a", "ranks/b"};
    others.eloSprites = {"elo/a"};

    EXPECT_EQ(others.ConfigureNickname("GM"), "Game Master");
    EXPECT_EQ(others.ConfigureNickname("none"), "");
    EXPECT_EQ(others.GetLayerName(4), "Detail");
    EXPECT_EQ(others.GetLayerName(9), "Base") << "unknown ids give the first layer";
    // The fallback needs a first layer to give: with an empty list the name is empty text.
    EXPECT_EQ(Others{}.GetLayerName(1), "");
    EXPECT_EQ(others.GetColor(1), (platform::Color{0, 0.7f, 1, 1}));
    EXPECT_EQ(others.GetColorHex(0), "#FFCC00");
    EXPECT_EQ(others.GetInGameRankingSprite(1).name, "ranks/b");
    EXPECT_EQ(others.GetEloSprite(0).name, "elo/a");

    // Positions outside the lists are caller errors: logged, never a crash.
    platform::LogCapture log;
    // The capture starts after the valid lookups, so the count of 4 below belongs to these four
    // calls alone, one error for each.
    EXPECT_EQ(others.GetColor(2), platform::Color::White());
    EXPECT_EQ(others.GetColorHex(-1), "");
    EXPECT_TRUE(others.GetInGameRankingSprite(2).IsNone());
    EXPECT_TRUE(others.GetEloSprite(5).IsNone());
    EXPECT_EQ(ErrorLines(log), 4u);
}

TEST(EloDatabaseTest, GetTakesTheFirstWithTheId) {
    EloDatabase elo;
    elo.database = {{1, "bronze", {}, {}}, {2, "silver", {}, {}}, {1, "again", {}, {}}};
    ASSERT_NE(elo.Get(1), nullptr);
    EXPECT_EQ(elo.Get(1)->hash, "bronze");
    EXPECT_EQ(elo.Get(3), nullptr);
}

TEST(CharacterAttributeTest, AccessorsReadByPosition) {
    CharacterAttribute attributes;
    // Types deliberately unlike the positions: the accessors go by position only.
    for (int i = 0; i < 8; ++i)
        attributes.attributeData.emplace_back(AttributeType::FlySpeed, 10.f + i);
    attributes.jumpSpeed = {7, 6};
    const float expected[] = {
        attributes.Power().value,    attributes.Defense().value,
        attributes.Energy().value,   attributes.MoveSpeed().value,
        attributes.SoulRate().value, attributes.ComboSpeed().value,
        attributes.FlySpeed().value, attributes.FlyEnergyRate().value,
    };
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(expected[i], 10.f + i) << "position " << i;
    // Comparing addresses shows that the accessor hands out the stored list itself and not a copy,
    // so a change made through it reaches the record.
    EXPECT_EQ(&attributes.AttributeData(), &attributes.attributeData);
    EXPECT_FLOAT_EQ(attributes.GetJump(1), 6);

    platform::LogCapture log;
    // Position 2 is one past the two jump speeds, and the last attribute of an empty list is out
    // of range as well. Each gives 0 and logs one error.
    EXPECT_FLOAT_EQ(attributes.GetJump(2), 0);
    CharacterAttribute empty;
    EXPECT_FLOAT_EQ(empty.FlyEnergyRate().value, 0);
    EXPECT_EQ(ErrorLines(log), 2u);
}

TEST(AttributeDataTest, SpawnJsonUsesTheFieldNamesAndKeepsDefaults) {
    auto data = platform::FromJsonText<AttributeData>(
        R"({"attributeData": [{"Type": 5, "value": 3.5}], "canFly": true, "canDash": true})",
        "spawn value 15");
    ASSERT_TRUE(data) << data.ErrorMessage();
    ASSERT_EQ(data->attributeData.size(), 1u);
    EXPECT_EQ(data->attributeData[0].Type, AttributeType::Speed);
    EXPECT_FLOAT_EQ(data->attributeData[0].value, 3.5f);
    EXPECT_TRUE(data->canFly && data->canDash);
    // Keys the text leaves out keep the record's defaults, here false, and an empty list for the
    // jumps.
    EXPECT_FALSE(data->canClimb || data->canTeleport || data->canExtraJump);
    EXPECT_TRUE(data->jumpData.empty());
    AttributeFactor factor(AttributeType::Energy, 2);
    // The enum is written as its number, so the numeric values of AttributeType are part of the
    // stored format and must not shift.
    EXPECT_EQ(platform::ToJson(factor), (platform::Json{{"Type", 3}, {"value", 2.0}}));
}

TEST(BaseCharacterTest, GetOufitFlattensEveryPartInOrder) {
    Character character;
    character.characterOutfit.resize(2);
    // The second part is empty and must add nothing, so the flattened ids run 1, 2 from the first
    // outfit and then 3 from the second.
    character.characterOutfit[0].outfit = {
        BaseCharacterOutfit{{InventoryElement(1, ItemType::Body, ItemLayer::Layer1, {0}),
                             InventoryElement(2, ItemType::Hair, ItemLayer::Layer1, {1})}},
        BaseCharacterOutfit{}};
    character.characterOutfit[1].outfit = {
        BaseCharacterOutfit{{InventoryElement(3, ItemType::Cloth, ItemLayer::Layer2, {2})}}};
    std::vector<int> ids;
    for (const auto& element : character.GetOufit()) ids.push_back(element.ItemId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Character{}.GetOufit().empty());
}

class GameMasterHandlerTest : public GameTest {};

TEST_F(GameMasterHandlerTest, MenuAndArenaScenesHoldTheTagsFromData) {
    EXPECT_EQ(GameMasterHandler::Instance(), nullptr) << "no scene yet";
    LoadScene(kMainScene);
    GameMasterHandler* handler = GameMasterHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->tags.size(), content->Get<CoreContent>().privilegeTags.size());
    const PrivilegiesData* gm = handler->Get(1);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->Tag(), "GM");
    EXPECT_EQ(gm->ColorHash(), "#FFD700");
    EXPECT_EQ(handler->Get(0), nullptr);
    EXPECT_EQ(handler->Get(42), nullptr);

    // The handle can still be tested once its object is gone, which the raw pointer cannot. After
    // the scene change, handler must no longer be used.
    platform::Handle<GameMasterHandler> menuTable = handler;
    LoadScene(kArenaScene);
    engine().Tick();
    EXPECT_FALSE(menuTable) << "each scene holds its own table";
    GameMasterHandler* arena = GameMasterHandler::Instance();
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->Get(3)->Tag(), "DEV");

    // The twin goes in behind the entry loaded from the data, so a lookup that took the last match
    // would return "twin".
    arena->tags.push_back({3, "#000000", "twin"});
    EXPECT_EQ(arena->Get(3)->Tag(), "DEV") << "the first entry wins";
}

}  // namespace
