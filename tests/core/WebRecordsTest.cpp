/*
 * Feeds backend replies as JSON text through the web record readers and the account caches, then
 * checks the fields that come out. The first group of tests covers conversion alone: which loose
 * types are accepted, what missing or null parts become, and how a refusal is worded. The second
 * group registers replies or records on cache components and checks which download wins when the
 * same key arrives twice. That rule differs from cache to cache, so each one is tested with a
 * repeated registration or a duplicate id.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/APIDatabase.h"
#include "core/APILevelUp.h"
#include "core/APIUser.h"
#include "core/UserCharacter.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "core/WebRecords.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// The main records as loosely typed backends send them: numbers for text and text for numbers,
// keys left out, keys added, null.
TEST(WebRecordsTest, RepliesAreReadLeniently) {
    // Each reply is read as a different record type, so a case carries its own check function
    // instead of an expected value.
    struct Case {
        const char* name;
        const char* reply;
        std::function<void(const std::string& reply)> check;
    };
    const Case cases[] = {
        {"account record: numbers for text and text for numbers",
         R"({"data": {"user": {"nickname": 1234, "game_id": 7, "score": "12", "xp": "0",
                               "enable": "1", "patent": {"id": "3", "name": 9}},
                      "token": {"accessToken": "t", "token": {"user_id": "41"}},
                      "coin": [{"coin_id": "2", "value": "50"}],
                      "guild": {"guild_id": "0", "guild_name": 5}}})",
         [](const std::string& reply) {
             // The second argument names the key to start reading from, with empty text meaning
             // the whole reply. The third is the label that heads an error message.
             auto user = ReadWebReply<APIUser>(reply, "", "account");
             ASSERT_TRUE(user) << user.ErrorMessage();
             const APIData& data = user->data;
             EXPECT_EQ(data.userData.userNickname, "1234");
             EXPECT_EQ(data.userData.gameId, "7");
             EXPECT_EQ(data.userData.score, 12);
             EXPECT_EQ(data.userData.enabled, 1);
             EXPECT_EQ(data.userData.patent.id, 3);
             EXPECT_EQ(data.userData.patent.name, "9");
             EXPECT_EQ(data.sessionToken.token.user_id, 41);
             ASSERT_EQ(data.coinData.size(), 1u);
             // The text "2" passes through the integer conversion and then becomes the enum value,
             // so loose typing works for enums too.
             EXPECT_EQ(data.coinData[0].coin_id, CoinType::coin2);
             EXPECT_EQ(data.coinData[0].value, 50);
             EXPECT_EQ(data.guild.guild_name, "5");
         }},
        {"account record: optional parts missing or null, extra keys",
         R"({"data": {"user": {"nickname": "Ann", "patent": null, "badge": {"x": 1}},
                      "token": {"accessToken": "t"}, "personagens": null, "extra": [1, 2]},
             "meta": "ignored"})",
         [](const std::string& reply) {
             auto user = ReadWebReply<APIUser>(reply, "", "account");
             ASSERT_TRUE(user) << user.ErrorMessage();
             // A null patent is treated like a missing one: the record keeps its defaults and the
             // read still succeeds.
             EXPECT_EQ(user->data.userData.patent.max, 0);
             EXPECT_TRUE(user->data.coinData.empty());
             EXPECT_TRUE(user->data.characterData.data.empty());
             EXPECT_TRUE(user->data.dailyGiftData.empty());
             EXPECT_EQ(user->data.guild.guild_id, 0);
         }},
        {"catalogue items: no price, null price and an empty price list",
         R"({"data": [{"id": "1", "consumable": "1", "price": [{"coin_id": 1, "price": "100"}]},
                      {"id": 2}, {"id": 3, "price": null}, {"id": 4, "price": []}]})",
         [](const std::string& reply) {
             // Starting at "data" lets the list be read directly, without a record type to wrap
             // it.
             auto items = ReadWebReply<std::vector<APIItem>>(reply, "data", "items");
             ASSERT_TRUE(items) << items.ErrorMessage();
             ASSERT_EQ(items->size(), 4u);
             EXPECT_EQ(items.Value()[0].consumable, 1);
             // The price is an optional list with two distinct empty states. A missing or null key
             // gives no list at all, while [] gives a list that is present and holds nothing.
             ASSERT_TRUE(items.Value()[0].price);
             EXPECT_EQ(items.Value()[0].price->at(0).price, 100);
             EXPECT_FALSE(items.Value()[1].price) << "no price list: not for sale";
             EXPECT_FALSE(items.Value()[2].price);
             ASSERT_TRUE(items.Value()[3].price);
             EXPECT_TRUE(items.Value()[3].price->empty());
         }},
        {"owned character: lists left out stay empty, the catalogue record without techniques",
         R"({"data": {"character_id": "2", "skin_id": "3", "score": null,
                      "character": {"data": {"id": 2, "name": "Rin", "default": true,
                                             "race": "1", "outfit_hair": 17}},
                      "skin": {"data": {"id": 3, "anim_idle_id": "4", "vocation": 2,
                                        "skin_outfit": {"outfit": "[]"}}}}})",
         [](const std::string& reply) {
             auto character = ReadWebReply<UserCharacter>(reply, "data", "character");
             ASSERT_TRUE(character) << character.ErrorMessage();
             EXPECT_EQ(character->character_id, 2);
             EXPECT_EQ(character->character_skin_id, 3);
             EXPECT_TRUE(character->upgradeData.empty());
             EXPECT_TRUE(character->transformationData.empty());
             EXPECT_TRUE(character->characterData.data.technique.empty());
             // The race arrives as the text "1" inside the nested catalogue record, and GetRace
             // finds it from the owned character.
             EXPECT_EQ(character->GetRace(), Race::Human);
             EXPECT_EQ(character->characterData.data.outfitHair, "17");
             EXPECT_EQ(character->characterSkin.data.anim_idle_id, 4);
             // Here the conversion runs the other way: the field is text, so the number 2 is
             // stored as "2".
             EXPECT_EQ(character->characterSkin.data.vocation, "2");
         }},
        {"skins owned, read whole",
         R"({"data": [{"skin": {"id": "5", "character_id": 1, "price": [{"coin_id": "2",
                                "price": 20}]}}, {"skin": null}]})",
         [](const std::string& reply) {
             auto skins = ReadWebReply<APIUserSkinData>(reply, "", "skins");
             ASSERT_TRUE(skins) << skins.ErrorMessage();
             ASSERT_EQ(skins->Data.size(), 2u);
             EXPECT_EQ(skins->Data[0].SkinObject.id, 5);
             EXPECT_EQ(skins->Data[0].SkinObject.Price().at(0).coin_id, CoinType::coin2);
             // A null skin does not drop its row. The entry stays in the list with a default skin
             // of id 0, so callers that count rows also count this one.
             EXPECT_EQ(skins->Data[1].SkinObject.id, 0);
             EXPECT_TRUE(skins->initialized);
             // The character_id in the reply belongs to the skin inside the row. The owner of the
             // whole list is not in the reply, so it stays at -1 after reading.
             EXPECT_EQ(skins->characterId, -1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a check returns from that lambda only, so the remaining cases
        // still run. The trace above tells which case failed.
        c.check(c.reply);
    }

    // What leniency does not stretch to: an error that names the path, nothing half-read.
    const struct {
        const char* reply;
        const char* expected;
    } refused[] = {
        {R"({"data": {"user": {"score": "twelve"}}})",
         "account: $.data.user.score: expected an integer, found a string"},
        {R"({"data": {"coin": {"coin_id": 1}}})",
         "account: $.data.coin: expected an array, found an object"},
        {R"({"data": {"personagens": {"data": [{"character": {"data": {"default": 1}}}]}}})",
         "account: $.data.personagens.data[0].character.data.default: expected a boolean, found "
         "an integer"},
    };
    for (const auto& c : refused) {
        auto user = ReadWebReply<APIUser>(c.reply, "", "account");
        // The error text is read only once the result is known to hold no record, and stopping
        // here avoids asking a successful result for its error.
        ASSERT_FALSE(user) << c.reply;
        EXPECT_EQ(user.ErrorMessage(), c.expected);
    }
}

TEST(WebRecordsTest, TheSeveralRewardsBodyHasEmptyItemsAndOneObjectPerCoin) {
    APIMultipleRewardData none;
    // The comparison is on the dumped text, so key order counts as well as content. An empty list
    // must appear as [] and not be left out.
    EXPECT_EQ(ToJson(none).dump(), R"({"coin":[],"items":[]})");
    APIMultipleRewardData two;
    // The constructor takes the coin id first and the amount second, the reverse of the order in
    // which the dump lists them.
    two.coin = {APIInsertCoinData(1, 50), APIInsertCoinData(2, 3)};
    EXPECT_EQ(ToJson(two).dump(),
              R"({"coin":[{"amount":50,"coin_id":1},{"amount":3,"coin_id":2}],"items":[]})");
    // A server character is a row of the shared lists without an icon or an amount.
    APICharacter character;
    EXPECT_EQ(character.Amount(), -1);
    EXPECT_TRUE(character.Icon().IsNone());
    EXPECT_TRUE(character.Interactable());
}

class AccountCachesTest : public EngineTest {
protected:
    template <class T>
    T* Part() {
        // Each call makes a new object for its component, so two parts in one test share no state.
        // The component lives on that object, and the test does not delete it.
        return GameObject::Create("part")->AddComponent<T>();
    }
};

TEST_F(AccountCachesTest, CatalogueOffersKeepTheFirstDownloadAndTheLevelUpRowsTheLast) {
    auto* database = Part<APIDatabase>();
    ASSERT_TRUE(database->RegisterCharacterSkinStore(R"({"data": [{"id": 1}]})", 7));
    // A repeated download for character 7 reports success but changes nothing: the list keeps its
    // one skin instead of the two in this reply.
    ASSERT_TRUE(database->RegisterCharacterSkinStore(R"({"data": [{"id": 1}, {"id": 2}]})", 7));
    ASSERT_NE(database->GetCharacterSkinData(7), nullptr);
    EXPECT_EQ(database->GetCharacterSkinData(7)->data.size(), 1u);
    EXPECT_TRUE(database->GetCharacterSkinData(7)->initialized);
    EXPECT_EQ(database->GetCharacterSkinData(7)->characterId, 7);
    EXPECT_FALSE(database->IsSkinDownloaded(8));

    // Techniques are stored under both numbers together, so (3, 1) and (3, 0) are separate
    // entries, and the later call does not replace the first.
    ASSERT_TRUE(database->RegisterTechniqueData(3, 1, R"({"data": [{"technique_id": 1}]})"));
    ASSERT_TRUE(database->RegisterTechniqueData(
        3, 0, R"({"data": [{"technique_id": 2}, {"technique_id": 3}]})"));
    ASSERT_NE(database->GetTechniqueData(3, 0), nullptr);
    EXPECT_EQ(database->GetTechniqueData(3, 0)->size(), 2u);
    EXPECT_EQ(database->GetTechniqueData(4, 0), nullptr);
    // The reply has an object where a list is expected. Registration must fail before an entry for
    // (3, 2) is made, which the unchanged size of 2 confirms.
    EXPECT_FALSE(database->RegisterTechniqueData(3, 2, R"({"data": {}})"));
    EXPECT_EQ(database->techniqueData.size(), 2u) << "an unreadable reply adds nothing";

    ASSERT_TRUE(database->RegisterCharacterStore(
        R"({"data": [{"id": 5}, {"id": 6}, {"id": 5, "name": "again"}]})"));
    // Id 5 was registered twice, and removal takes out both rows, leaving only id 6.
    database->RemoveCharacterFromStore(5);
    ASSERT_EQ(database->CharacterStore().size(), 1u);
    EXPECT_EQ(database->CharacterStore()[0].characterId, 6);

    auto* levels = Part<APILevelUp>();
    ASSERT_TRUE(levels->Register(R"({"data": [{"id": 6, "level_up_reward": []}]})"));
    // The second download for level 6 replaces the first, whose reward list was empty. Its id
    // comes as text and must still match the earlier number, or there would be two rows.
    ASSERT_TRUE(levels->Register(R"({"data": [{"id": "6", "level_up_reward": [{"coin_id": 1,
                                      "amount": 100}]}]})"));
    EXPECT_EQ(levels->GetData(5), nullptr);
    ASSERT_NE(levels->GetData(6), nullptr);
    EXPECT_EQ(levels->GetData(6)->rewardData.at(0).amount, 100);
    EXPECT_EQ(levels->Data().size(), 1u);
}

TEST_F(AccountCachesTest, ServerInventoryLookupsAndChanges) {
    auto* inventory = Part<UserInventory>();
    inventory->RegisterInventory({{7, "Bean", "", 2, 3}, {8, "Medal", "", 0, 1}});
    EXPECT_TRUE(inventory->ItemDataDownloaded);
    // The inventory holds 3 of item 7, so taking 5 would give -2 without the lower limit.
    inventory->ReduceAmount(7, 5);
    EXPECT_EQ(inventory->GetItem(7)->amount, 0) << "not below 0";
    inventory->OverrideAmount(9, 4);
    EXPECT_EQ(inventory->GetItem(9), nullptr) << "an item not owned stays unowned";
    // The fourth value of each item above is its type, so type 0 finds the medal and type 2 finds
    // one bean entry.
    EXPECT_EQ(inventory->GetItemByType(0)->itemId, 8);
    EXPECT_EQ(inventory->GetItemData(2).size(), 1u);

    UserCharacter first, second, again;
    first.character_id = 1;
    second.character_id = 2;
    again.character_id = 1;
    again.xp = 50;
    inventory->InsertCharacterOnInventory(first);
    inventory->InsertCharacterOnInventory(second);
    // Inserting id 1 again removes the older record and appends the new one, so the order becomes
    // 2, 1. Positions in this list are therefore not stable across inserts.
    inventory->InsertCharacterOnInventory(again);
    ASSERT_EQ(inventory->CharacterInventory().size(), 2u);
    EXPECT_EQ(inventory->CharacterInventory()[1].character_id, 1) << "replaced and moved last";
    EXPECT_EQ(inventory->GetCharacter(1)->xp, 50);
    // A character without transformations reports index 0 and a maximum of 0, and the first real
    // one counts as unavailable.
    EXPECT_EQ(inventory->GetCharacter(1)->GetTransformationIndex(), 0);
    EXPECT_EQ(inventory->GetCharacter(1)->GetMaxTransformation(), 0);
    EXPECT_FALSE(inventory->GetCharacter(1)->IsTransformationAvaiable(1));

    ASSERT_TRUE(inventory->RegisterSkinData(R"({"data": [{"skin": {"id": 1}}]})", 1));
    // Unlike the store's skin lists, an owned list is replaced by a newer reply for the same
    // character. Skin 2 is then owned and skin 1 no longer is.
    ASSERT_TRUE(inventory->RegisterSkinData(R"({"data": [{"skin": {"id": 2}}]})", 1));
    ASSERT_EQ(inventory->CharacterSkinInventory().size(), 1u) << "one entry, the newer";
    EXPECT_TRUE(inventory->Contains(1, 2));
    EXPECT_FALSE(inventory->Contains(1, 1));
    EXPECT_FALSE(inventory->Contains(5, 1)) << "not downloaded: not owned";
}

TEST_F(AccountCachesTest, CoinsOfATypeTheBalancesLackCountAsNoneAndTheGuildStaysConsistent) {
    auto* profile = Part<UserProfile>();
    profile->OverrideCoin({APICoin(CoinType::coin1, 10)});
    EXPECT_EQ(profile->GetCoin(CoinType::coin4), nullptr);
    // A type without a balance counts as 0, which covers a price of 0 but not of 1. The limit is
    // inclusive: 10 coins pay for 10 and not for 11.
    EXPECT_TRUE(profile->CompareCoin(0, CoinType::coin4));
    EXPECT_FALSE(profile->CompareCoin(1, CoinType::coin4));
    EXPECT_TRUE(profile->CompareCoin(10, CoinType::coin1));
    EXPECT_FALSE(profile->CompareCoin(11, CoinType::coin1));

    // The user id has to be set before the guild is registered, because the player's own member
    // row is picked out by it. Id 9 occurs twice, and the later row with privilege 2 is kept.
    profile->userData.data.sessionToken.token.user_id = 9;
    ASSERT_TRUE(profile->RegisterGuild(R"({"data": {"guild": {"id": 4, "name": "Owls"},
        "members": [{"user_id": 9, "privilege": 0}, {"user_id": 3}, {"user_id": 9,
        "privilege": 2, "nickname": "Ann"}]}})"));
    EXPECT_EQ(profile->userData.data.guild.guild_id, 4);
    EXPECT_EQ(profile->userData.data.guild.guild_member.privilege, 2) << "the later one";
    profile->userData.data.guild.guild_name = "Owls";
    // Clearing resets the guild id and drops the guild data, but the name and the member record
    // stay. Whether the player has a guild must therefore be read from the id or the data, not
    // from the name.
    profile->ClearGuild();
    EXPECT_EQ(profile->userData.data.guild.guild_id, 0);
    EXPECT_EQ(profile->GuildData(), nullptr);
    EXPECT_EQ(profile->userData.data.guild.guild_name, "Owls");
    EXPECT_EQ(profile->userData.data.guild.guild_member.nickname, "Ann");
    // The ranking reply may be a bare list without the "data" wrapper, and an empty one is a
    // success.
    ASSERT_TRUE(profile->RegisterGuildRanking("[]"));
    EXPECT_TRUE(profile->GuildRanking().empty());
}

}  // namespace
