/*
 * Checks the lookups of the game database and its experience table on small hand-built tables,
 * without engine or content files. Most lookups are compared by address, which tells apart entries
 * that share an id and shows that the database hands out its own entries, not copies. The
 * fixture's tables repeat ids on purpose, and one table of cases runs through them. The remaining
 * tests cover lists built by filtering: recovery items, which are collected once and then kept,
 * items by type, and abilities by category and vocation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Experience.h"
#include "core/GameDatabase.h"
#include "records/AbilityProperty.h"
#include "records/BaseInventoryItem.h"
#include "records/CharacterHelperProperty.h"
#include "records/CoinProperty.h"
#include "records/ItemEnums.h"
#include "records/MobProperty.h"

namespace {

// Makes a StoreItem whatever the type says, so Item(4, InventoryItemType::Bean) gives an item
// marked as a Bean that is no RecoveryInventoryItem.
std::shared_ptr<BaseInventoryItem> Item(int id, InventoryItemType type) {
    auto item = std::make_shared<StoreItem>();
    item->id = id;
    item->type = type;
    return item;
}

// Type and class agree here, which is what GetRecoveryItem needs to find the item.
std::shared_ptr<RecoveryInventoryItem> Bean(int id, RecoveryItemType recovery) {
    auto item = std::make_shared<RecoveryInventoryItem>();
    item->id = id;
    item->type = InventoryItemType::Bean;
    item->recoveryType = recovery;
    return item;
}

// The defaults suit lookups by id or license. An ability with an empty vocation list is returned
// for neither of the vocations that the "dash" filter is tried with.
AbilityProperty Ability(int id, int license, int amount, std::string category = "dash",
                        std::vector<Vocation> vocations = {}) {
    AbilityProperty a;
    a.id = id;
    a.licenseId = license;
    a.amount = amount;
    a.category = std::move(category);
    a.vocationPermission = std::move(vocations);
    return a;
}

// A table whose ids repeat, so that every lookup shows which entry it takes.
class LookupTest : public ::testing::Test {
protected:
    LookupTest() {
        CoinProperty c1, c2, c1b;
        c1.type = CoinType::coin1;
        c2.type = CoinType::coin2;
        c1b.type = CoinType::coin1;
        // The third coin has the same type as the first, so a lookup that kept the last match
        // would return position 2 instead of 0.
        db.coinDatabase = {c1, c2, c1b};
        db.itemDatabase = {Item(5, InventoryItemType::Outfit), Item(7, InventoryItemType::Tech),
                           Item(5, InventoryItemType::Clan)};
        // License 10 occurs with amounts 1, 2 and 2. Asked for amount 2, the lookup must pass
        // position 0 and stop at 1, before the equal match at 3. Id 1 also occurs twice, under
        // licenses 10 and 11.
        db.abilityDatabase = {Ability(1, 10, 1), Ability(2, 10, 2), Ability(1, 11, 2),
                              Ability(3, 10, 2)};
        MobProperty m1, m2, m1b;
        m1.id = 1;
        m2.id = 2;
        m1b.id = 1;
        db.mobs = {m1, m2, m1b};
        CharacterHelperProperty h0, h1;
        h0.id = 5;  // ids that differ from positions show that the argument is a position
        h1.id = 9;
        db.characterHelper = {h0, h1};
        // Three levels, at indexes 0 to 2. An index past the end falls back to the first entry:
        // level 3 gives table[0], and so does the level after 2.
        db.experience.experienceTable = {{0, 100}, {100, 200}, {300, 300}};
    }
    GameDatabase db;
};

// The expected pointers lead into the fixture's own vectors, so these must not grow or be
// reassigned between building the cases and running them.
TEST_F(LookupTest, FirstMatchNoneWhenAbsentAndByPosition) {
    const auto& exp = db.experience;
    const auto& table = exp.experienceTable;
    struct Case {
        const char* name;
        std::function<const void*()> lookup;
        const void* expected;
    };
    const Case cases[] = {
        {"GetCoin first of its type", [&] { return db.GetCoin(CoinType::coin1); },
         &db.coinDatabase[0]},
        {"GetCoin other type", [&] { return db.GetCoin(CoinType::coin2); }, &db.coinDatabase[1]},
        {"GetCoin absent", [&] { return db.GetCoin(CoinType::XmasFragment); }, nullptr},
        {"GetItem first with the id", [&] { return db.GetItem(5); }, db.itemDatabase[0].get()},
        {"GetItem absent", [&] { return db.GetItem(6); }, nullptr},
        {"GetAbilityById first", [&] { return db.GetAbilityById(1); }, &db.abilityDatabase[0]},
        {"GetAbilityById absent", [&] { return db.GetAbilityById(4); }, nullptr},
        {"GetAbilityByLicenseId first", [&] { return db.GetAbilityByLicenseId(10); },
         &db.abilityDatabase[0]},
        {"GetAbilityByLicenseId later license", [&] { return db.GetAbilityByLicenseId(11); },
         &db.abilityDatabase[2]},
        {"GetAbilityByLicenseId absent", [&] { return db.GetAbilityByLicenseId(12); }, nullptr},
        {"license and amount skip a wrong amount", [&] { return db.GetAbilityByLicenseId(10, 2); },
         &db.abilityDatabase[1]},
        {"license and amount absent", [&] { return db.GetAbilityByLicenseId(11, 1); }, nullptr},
        {"GetMob first", [&] { return db.GetMob(1); }, &db.mobs[0]},
        {"GetMob absent", [&] { return db.GetMob(3); }, nullptr},
        {"helper by position, not id", [&] { return db.GetCharacterHelperById(1); },
         &db.characterHelper[1]},
        {"helper position 5 is outside", [&] { return db.GetCharacterHelperById(5); }, nullptr},
        {"helper negative position", [&] { return db.GetCharacterHelperById(-1); }, nullptr},
        {"experience level 0", [&] { return exp.GetExperience(0); }, &table[0]},
        {"experience last level", [&] { return exp.GetExperience(2); }, &table[2]},
        {"experience level = length gives the first", [&] { return exp.GetExperience(3); },
         &table[0]},
        {"experience far past the end", [&] { return exp.GetExperience(40); }, &table[0]},
        {"next experience", [&] { return exp.GetNextExperience(1); }, &table[2]},
        {"next experience of the last index", [&] { return exp.GetNextExperience(2); }, &table[0]},
        {"next experience past the end", [&] { return exp.GetNextExperience(9); }, &table[0]},
        {"empty table", [&] { return Experience{}.GetExperience(0); }, nullptr},
    };
    // Each lookup runs here, not while the table is built, and the case name tells which one
    // failed.
    for (const auto& c : cases) EXPECT_EQ(c.lookup(), c.expected) << c.name;
}

// The collected list is an optional: no value means not collected yet, which differs from
// collected and empty. The first GetRecoveryItem call fills it, and later calls search that list
// instead of itemDatabase.
TEST_F(LookupTest, RecoveryItemsAreCollectedOnceOnFirstUse) {
    db.itemDatabase = {
        Bean(1, RecoveryItemType::HP), Item(2, InventoryItemType::Outfit),
        Bean(3, RecoveryItemType::ST),
        // A Bean that is not a recovery item is an authoring error: left out, no crash.
        Item(4, InventoryItemType::Bean)};
    EXPECT_FALSE(db.recoveryItems.has_value());
    const RecoveryInventoryItem* found = db.GetRecoveryItem(3);
    ASSERT_NE(found, nullptr);
    // The same object as in itemDatabase, reached as its recovery type, not a copy.
    EXPECT_EQ(found, db.itemDatabase[2].get());
    EXPECT_EQ(found->RecoveryType(), RecoveryItemType::ST);
    ASSERT_TRUE(db.recoveryItems.has_value());
    // Beans 1 and 3 are kept in table order. Item 2 has another type, and item 4 has the Bean type
    // but not the class.
    ASSERT_EQ(db.recoveryItems->size(), 2u);
    EXPECT_EQ((*db.recoveryItems)[0]->id, 1);

    EXPECT_EQ(db.GetRecoveryItem(2), nullptr) << "not a Bean";
    EXPECT_EQ(db.GetRecoveryItem(4), nullptr);
    // A proper recovery item that would have been collected before the first lookup. Code that
    // adds items must do so before that call.
    db.itemDatabase.push_back(Bean(8, RecoveryItemType::MP));
    EXPECT_EQ(db.GetRecoveryItem(8), nullptr) << "items added after the first lookup are not seen";
    EXPECT_EQ(db.recoveryItems->size(), 2u);
}

TEST(GameDatabaseTest, FetchItemsKeepsOrderAndStartsANewList) {
    GameDatabase::ItemList database = {Item(1, InventoryItemType::Tech),
                                       Item(2, InventoryItemType::Outfit),
                                       Item(3, InventoryItemType::Tech)};
    // Starts with an item that is not in the database, to show that FetchItems replaces the list
    // instead of appending to it.
    GameDatabase::ItemList data = {Item(9, InventoryItemType::Tech)};
    GameDatabase::FetchItems(database, InventoryItemType::Tech, data);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]->id, 1);
    EXPECT_EQ(data[1]->id, 3);
    // With no match the two items of the previous call are dropped as well, so the caller never
    // keeps stale results.
    GameDatabase::FetchItems(database, InventoryItemType::Clan, data);
    EXPECT_TRUE(data.empty());
}

// An ability must match both the category and one of its listed vocations. For "dash" and Ninja, 1
// and 4 pass, 2 fails by category, 3 by vocation, and 5 because it lists none.
TEST(GameDatabaseTest, AbilityDataFiltersByCategoryAndVocationInOrder) {
    GameDatabase db;
    db.abilityDatabase = {
        Ability(1, 1, 1, "dash", {Vocation::Warrior, Vocation::Ninja}),
        Ability(2, 1, 1, "flight", {Vocation::Ninja}),
        Ability(3, 1, 1, "dash", {Vocation::Human}),
        Ability(4, 1, 1, "dash", {Vocation::Ninja}),
        Ability(5, 1, 1, "dash", {}),
    };
    // Reduces the returned pointers to ids, so one comparison checks which abilities came back and
    // in what order.
    auto ids = [](const std::vector<const AbilityProperty*>& list) {
        std::vector<int> out;
        for (const auto* a : list) out.push_back(a->id);
        return out;
    };
    EXPECT_EQ(ids(db.GetAbilityData("dash", Vocation::Ninja)), (std::vector<int>{1, 4}));
    EXPECT_EQ(ids(db.GetAbilityData("dash", Vocation::Human)), (std::vector<int>{3}));
    EXPECT_EQ(ids(db.GetAbilityData("flight", Vocation::Warrior)), (std::vector<int>{}));
    EXPECT_TRUE(db.GetAbilityData("teleport", Vocation::Ninja).empty())
        << "a category no ability has";
    // The list points into abilityDatabase, so its pointers hold only as long as that vector is
    // not reallocated.
    EXPECT_EQ(db.GetAbilityData("dash", Vocation::Ninja)[0], &db.abilityDatabase[0]);
}

}  // namespace
