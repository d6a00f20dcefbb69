// The character slots on the device, over the shipped hub and the real settings store: what each
// store holds after creating, selecting and editing slots, and after a restart (a fresh engine over
// the same settings folder).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "appearance/RaceObject.h"
#include "core/GameContent.h"
#include "core/GameSettings.h"
#include "core/Orvane.h"
#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/TransformationElement.h"
#include "core/UserAbilityInventory.h"
#include "core/UserAlienInventory.h"
#include "core/UserAnimationInventory.h"
#include "core/UserAttributePointsInventory.h"
#include "core/UserData.h"
#include "core/UserOutfitInventory.h"
#include "core/UserProfile.h"
#include "core/UserTechniqueInventory.h"
#include "core/UserTransformationInventory.h"
#include "economy/HyperSoulInventory.h"
#include "game/Content.h"
#include "platform/content/Json.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/HyperSoulCharacter.h"
#include "records/InventoryElement.h"
#include "records/TransformationData.h"
#include "tests/support/GameTest.h"

using platform::PlayerPrefs;
using testing_support::GameTest;

namespace {

// Race ids as GetRace takes them. The rows that compare outfits after a switch use one slot of
// each race, so that an outfit carried over from the other slot would show.
constexpr int kHuman = 1;
constexpr int kTigerman = 2;

// Signs in to "account-a" on the main scene before each test body, but loads no slots. The helpers
// reach the stores through their instance pointers at each call, so they work on the current
// engine after a restart too.
class CharacterSlotsTest : public GameTest {
public:
    CharacterSlotsTest() { Start("account-a"); }

    // The scene is loaded first because SignIn goes through StaticComponents::instance. Loading
    // the slots is left to the caller.
    void Start(const std::string& accountKey) {
        LoadScene(kMainScene);
        SignIn(accountKey);
    }
    void SignIn(const std::string& accountKey) {
        // The social key is the account part of the stored keys, as in "customOutfit12:x", so it
        // decides which stored values later reads and writes touch.
        StaticComponents::instance->UserProfile()->SetSocialKey(accountKey);
    }
    // A restart of the program on the same settings, signed in to the same account, which loads
    // its slots as the title menu does after sign-in.
    void Restart() {
        // Taken before the engine restarts, so that the same account can be signed in again on the
        // new one.
        const std::string key = SlotSettings::AccountKey();
        RestartEngine();
        // A failed ASSERT returns from Restart alone, not from the calling test, and the sign-in
        // and load below are then skipped.
        ASSERT_TRUE(RegisterGameContent(content));
        Start(key);
        // Must follow the sign-in: the stored list is looked up for the signed-in account.
        Slots().Load();
    }

    UserData& Slots() { return *StaticComponents::instance->UserData(); }
    // The id must belong to a race of the registered content, as the result is dereferenced
    // directly.
    const RaceObject& Race(int id) {
        return *StaticComponents::instance->gameSettings->GetRace(id);
    }
    // Serialised to text, so a whole outfit compares as one string with the result of Outfit().
    std::string DefaultOutfit(int race) {
        return WriteInventoryElements(UserOutfitInventory::DefaultOutfit(Race(race)));
    }
    // Reads the outfit now loaded in memory, not the stored one; it follows the current slot only
    // once Load has run.
    std::string Outfit() {
        return WriteInventoryElements(UserOutfitInventory::instance->OutfitInventory());
    }
    // As the slot creator does: the slot, then its race's default outfit.
    int Make(const std::string& name, int race, int vocation = 1) {
        // The last argument, true, stores the slot list at once; with false the slot stays in
        // memory. Registering does not select the slot, so tests that need it current call Switch
        // afterwards.
        auto slot =
            Slots().RegisterCharacter(name, "a character of the tests", race, 1, 1, vocation, true);
        // The outfit is filed under the new slot's id, which need not be the current slot.
        UserOutfitInventory::instance->RegisterInventory(Race(race), slot->slotId);
        return slot->slotId;
    }
    // As the title menu switches slots.
    void Switch(int slotId) {
        // SetSlot comes before Load, because Load fills the inventories for the slot that is
        // current at that moment. The id must be in the list, as GetSlot's result is dereferenced.
        Slots().SetSlot(*Slots().GetSlot(slotId));
        Slots().Load();
    }
    // Names in list order, so a comparison checks both the content and the order of the slots.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& slot : Slots().CharacterData()) names.push_back(slot->characterName);
        return names;
    }
};

// Each row acts on a fresh device, restarts, and checks what the stores hold then.
TEST_F(CharacterSlotsTest, SlotsAndTheirStoresAfterARestart) {
    // act runs before the restart and check after it. The lambdas capture nothing and get the
    // fixture as their argument, so a value both need, such as a slot id, is written out again in
    // check.
    struct Row {
        const char* name;
        std::function<void(CharacterSlotsTest&)> act;
        std::function<void(CharacterSlotsTest&)> check;
    };
    const Row rows[] = {
        {"two slots, the second selected: its race's outfit and its techniques",
         [](CharacterSlotsTest& t) {
             t.Make("Ann", kHuman);
             // The second slot gets id 2, the lowest unused after Ann's 1. Its vocation is 2
             // instead of the default 1, so a lost vocation would be noticed.
             const int second = t.Make("Tig", kTigerman, 2);
             t.Switch(second);
             // Equipped after the switch, so that these changes belong to slot 2, the one the
             // restart selects again.
             UserTechniqueInventory::instance->EquipTechnique(4, 0, {1, 2});
             UserAnimationInventory::instance->Register(AnimationType::run, 3);
             // Each call spends one point on Power, which makes the 2 expected from GetUsedPoint
             // after the restart.
             UserAttributePointsInventory::instance->Equip(AttributeType::Power);
             UserAttributePointsInventory::instance->Equip(AttributeType::Power);
         },
         [](CharacterSlotsTest& t) {
             EXPECT_EQ(t.Names(), (std::vector<std::string>{"Ann", "Tig"}));
             // Guards the dereferences below; on failure it leaves this lambda, and the loop goes
             // on with the next row.
             ASSERT_NE(t.Slots().SelectedSlot(), nullptr);
             EXPECT_EQ(t.Slots().SelectedSlot()->slotId, 2);
             EXPECT_EQ(t.Slots().SelectedSlot()->vocationId, 2);
             EXPECT_EQ(t.Slots().CurrentSlot(), 2);
             EXPECT_EQ(t.Outfit(), t.DefaultOutfit(kTigerman));
             const auto& techniques = UserTechniqueInventory::instance->TechniqueInventory();
             ASSERT_EQ(techniques.size(), 1u);
             EXPECT_EQ(techniques[0].Id, 4);
             EXPECT_EQ(techniques[0].colorData, (std::vector<int>{1, 2}));
             EXPECT_EQ(UserAnimationInventory::instance->GetAnimation(AnimationType::run), 3);
             EXPECT_EQ(UserAttributePointsInventory::instance->GetUsedPoint(AttributeType::Power),
                       2);
         }},
        {"a companion equipped on the second slot: stored under its id alone, none on the first",
         [](CharacterSlotsTest& t) {
             const int first = t.Make("Ann", kHuman);
             const int second = t.Make("Tig", kTigerman);
             t.Switch(second);
             // The first entry of the database has id 9001, the number the check looks for.
             HyperSoulInventory::instance->Equip(
                 StaticComponents::instance->Orvane()->HyperSoulDatabase().front());
             t.Switch(first);
             // Checked before the restart: the switch itself must drop the second slot's companion
             // from memory.
             EXPECT_FALSE(HyperSoulInventory::instance->AlreadyEquipped());
         },
         [](CharacterSlotsTest& t) {
             // This key ends in the slot id, with no ":account" part as the outfit keys have. The
             // fallback -1 would show that nothing was stored.
             EXPECT_EQ(PlayerPrefs::GetInt("currentHyperSoul2", -1), 9001);
             // Slot 1 was current at the restart and has no companion, which reads as -1;
             // switching to slot 2 then brings 9001 back.
             EXPECT_EQ(HyperSoulInventory::instance->equippedId, -1);
             t.Switch(2);
             EXPECT_EQ(HyperSoulInventory::instance->equippedId, 9001);
         }},
        {"a switch back to the first slot: its own stores, none of the second's",
         [](CharacterSlotsTest& t) {
             const int first = t.Make("Ann", kHuman);
             const int second = t.Make("Tig", kTigerman);
             t.Switch(second);
             // Equipped on the second slot so that the empty list checked later proves the
             // technique did not follow the switch to Ann.
             UserTechniqueInventory::instance->EquipTechnique(4, 0, {});
             t.Switch(first);
         },
         [](CharacterSlotsTest& t) {
             EXPECT_EQ(t.Slots().SelectedSlot()->characterName, "Ann");
             EXPECT_EQ(t.Outfit(), t.DefaultOutfit(kHuman));
             EXPECT_TRUE(UserTechniqueInventory::instance->TechniqueInventory().empty());
         }},
        {"edits of name, description, vocation and alignment are stored",
         [](CharacterSlotsTest& t) {
             const int id = t.Make("Ann", kHuman);
             t.Switch(id);
             // The edits name their slot by id and are made while it is selected; check reads them
             // back through SelectedSlot after a reload.
             t.Slots().ChangeName(id, "Anna");
             t.Slots().ChangeDescription(id, "a new description");
             t.Slots().ChangeVocation(id, 3);
             t.Slots().ChangeAlignment(id, 2);
             // No slot has id 99, so this call must neither rename Ann's slot nor add one; the
             // single name in check covers both.
             t.Slots().ChangeName(99, "nobody");
         },
         [](CharacterSlotsTest& t) {
             const CustomCharacter* slot = t.Slots().SelectedSlot();
             ASSERT_NE(slot, nullptr);
             EXPECT_EQ(slot->characterName, "Anna");
             EXPECT_EQ(slot->characterDescription, "a new description");
             EXPECT_EQ(slot->vocationId, 3);
             EXPECT_EQ(slot->alignmentId, 2);
             EXPECT_EQ(t.Names(), (std::vector<std::string>{"Anna"}));
         }},
        {"a full list of three keeps its order; the ids fill the lowest gap",
         [](CharacterSlotsTest& t) {
             // Make hands out 1, 2 and 3 here, so the next free id is 4. Nothing calls Switch,
             // which is why no current slot is stored.
             for (const char* name : {"One", "Two", "Three"}) t.Make(name, kHuman);
         },
         [](CharacterSlotsTest& t) {
             EXPECT_EQ(t.Names(), (std::vector<std::string>{"One", "Two", "Three"}));
             EXPECT_EQ(t.Slots().GetAvaiableSlot(), 4);
             // No current slot was stored: nothing is selected.
             EXPECT_EQ(t.Slots().SelectedSlot(), nullptr);
             EXPECT_EQ(t.Slots().CurrentSlot(), -1);
         }},
        {"a slot kept in memory only is not stored, until a change stores the list",
         [](CharacterSlotsTest& t) {
             t.Make("Ann", kHuman);
             // The final false leaves the stored list as it was, with Ann alone, although the list
             // in memory now has two slots.
             t.Slots().RegisterCharacter("Quick", "a preset", kHuman, 1, 1, 1, false);
         },
         [](CharacterSlotsTest& t) {
             EXPECT_EQ(t.Names(), (std::vector<std::string>{"Ann"}));
             // Registered again because the restart dropped it from memory.
             t.Slots().RegisterCharacter("Quick", "a preset", kHuman, 1, 1, 1, false);
             // The name stays the same, but the call writes the whole list in memory, and so
             // stores Quick along with Ann.
             t.Slots().ChangeName(1, "Ann");
             t.Restart();
             EXPECT_EQ(t.Names(), (std::vector<std::string>{"Ann", "Quick"}));
         }},
        {"a stored current id whose slot is gone loads its stores and selects nothing",
         [](CharacterSlotsTest& t) {
             t.Make("Ann", kHuman);
             // Ann has id 1, so 7 names no slot in the list. The technique written for id 7 shows
             // that the stores are loaded by the current id, whether or not a slot is found.
             PlayerPrefs::SetInt(UserData::CurrentSlotKey(), 7);
             SlotSettings::Write(UserTechniqueInventory::kKey, 7,
                                 R"([{"slotIndex":0,"Id":9,"colorData":[],"helperId":-1}])");
         },
         [](CharacterSlotsTest& t) {
             EXPECT_EQ(t.Slots().CurrentSlot(), 7);
             EXPECT_EQ(t.Slots().SelectedSlot(), nullptr);
             // at() throws on an empty list, so a missing technique fails the test instead of
             // reading out of bounds.
             EXPECT_EQ(UserTechniqueInventory::instance->TechniqueInventory().at(0).Id, 9);
         }},
        // Mended: the un-equip of an equipped ability was kept in memory only.
        {"an ability un-equipped by its licence again stays off after the restart",
         [](CharacterSlotsTest& t) {
             t.Switch(t.Make("Ann", kHuman));
             // The same call toggles: the first puts the ability on, the second takes it off. The
             // assertion between them shows that it really was on, so the final "off" is not just
             // a failed equip.
             ASSERT_TRUE(UserAbilityInventory::instance->EquipByLicense(501, 1));
             ASSERT_TRUE(UserAbilityInventory::instance->AlreadyEquipped(1));
             ASSERT_TRUE(UserAbilityInventory::instance->EquipByLicense(501, 1));
         },
         [](CharacterSlotsTest& t) {
             EXPECT_FALSE(UserAbilityInventory::instance->AlreadyEquipped(1));
             (void)t;
         }},
        // Mended: a slot with no stored outfit took the one the last slot left loaded.
        {"a slot with no stored outfit wears its race's default, not the last slot's",
         [](CharacterSlotsTest& t) {
             t.Switch(t.Make("Tig", kTigerman));
             // Registered directly, not through Make, so no outfit is stored for this slot, while
             // the true still stores the slot itself. The tigerman outfit is loaded at this point
             // and must give way to the human default.
             auto quick = t.Slots().RegisterCharacter("Quick", "a preset", kHuman, 1, 1, 1, true);
             t.Switch(quick->slotId);
         },
         [](CharacterSlotsTest& t) {
             EXPECT_EQ(t.Slots().SelectedSlot()->characterName, "Quick");
             EXPECT_EQ(t.Outfit(), t.DefaultOutfit(kHuman));
         }},
    };
    for (const Row& row : rows) {
        // Adds the row's name to failures inside act, Restart and check, which otherwise report
        // only their own line.
        SCOPED_TRACE(row.name);
        // Rows share one test body, so each starts from an empty device. With slots left over,
        // Make would not start at id 1, and the ids written out in the checks would no longer
        // match.
        RestartEngine();
        // A fresh device: the settings of the previous row go.
        PlayerPrefs::DeleteAll();
        // Content is registered after each engine restart, here as in Restart, before the scene is
        // loaded.
        ASSERT_TRUE(RegisterGameContent(content));
        Start("account-a");
        Slots().Load();
        // An ASSERT that fails inside act ends only that lambda; the restart and check still run.
        row.act(*this);
        // Everything held only in memory goes here, so check sees what act stored.
        Restart();
        row.check(*this);
    }
}

// Mended: alien forms were kept over slot switches (they are stored nowhere).
TEST_F(CharacterSlotsTest, AlienFormsBelongToTheSlotThatEquippedThem) {
    const int first = Make("Ann", kHuman);
    const int second = Make("Tig", kTigerman);
    Switch(first);
    ASSERT_TRUE(UserAlienInventory::instance->Equip(0, 5));
    // Selecting the slot that is already current must not count as a change of slot; only the
    // switch to the second one below empties the forms.
    Switch(first);
    EXPECT_NE(UserAlienInventory::instance->GetDataByAlienId(5), nullptr)
        << "loading the same slot again keeps its forms";
    Switch(second);
    EXPECT_TRUE(UserAlienInventory::instance->Data().empty());
}

// Goes from one account to another and back on the same settings, so both slot lists exist side by
// side under different keys.
TEST_F(CharacterSlotsTest, EachAccountSeesOnlyItsOwnSlots) {
    Make("Ann", kHuman);
    SignIn("account-b");
    // Loading an account with no stored list leaves the slots in memory alone, so Ann would still
    // be listed without this clear. The later return to "account-a" needs none, as its stored list
    // replaces Bob.
    Slots().characterData.clear();
    Slots().Load();
    EXPECT_TRUE(Names().empty());
    Make("Bob", kHuman);
    SignIn("account-a");
    Slots().Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann"}));
}

// Mended: slot 1 of an account whose key begins with "2" and slot 12 of another shared keys.
TEST_F(CharacterSlotsTest, StoredKeysOfTwoAccountsNeverMeetAndOldKeysMoveOnce) {
    // Joined without a separator, slot 1 of "2x" and slot 12 of "x" both give "customOutfit12x".
    // With the colon they are "customOutfit1:2x" and "customOutfit12:x".
    SignIn("2x");
    SlotSettings::Write(UserOutfitInventory::kKey, 1, "[]");
    SignIn("x");
    EXPECT_EQ(SlotSettings::Read(UserOutfitInventory::kKey, 12), "");
    EXPECT_EQ(SlotSettings::Key(UserOutfitInventory::kKey, 12), "customOutfit12:x");

    // A slot's outfit as an earlier build stored it, under the joined key.
    SignIn("account-a");
    const std::string outfit = DefaultOutfit(kTigerman);
    // Written past SlotSettings, directly under the joined key. The Read that follows returns the
    // value and also moves it: the joined key is gone and the colon key holds the outfit.
    PlayerPrefs::SetString("customOutfit3account-a", outfit);
    EXPECT_EQ(SlotSettings::Read(UserOutfitInventory::kKey, 3), outfit);
    EXPECT_FALSE(PlayerPrefs::HasKey("customOutfit3account-a"));
    EXPECT_EQ(PlayerPrefs::GetString("customOutfit3:account-a"), outfit);
    Restart();
    // The joined key no longer exists, so this value comes from the colon key, as stored before
    // the restart.
    EXPECT_EQ(SlotSettings::Read(UserOutfitInventory::kKey, 3), outfit);
}

TEST_F(CharacterSlotsTest, TheNextSlotIdIsTheLowestUnused) {
    struct Case {
        std::vector<int> ids;
        int next;
    };
    // Covers an empty list, a gap in the middle, a gap at the start and a repeated id. For {1, 1,
    // 2} the answer is 3: the repeat counts once, so neither the list's length nor its last
    // position gives the id.
    for (const Case& c :
         {Case{{}, 1}, Case{{1, 3}, 2}, Case{{2, 3}, 1}, Case{{1, 2, 4}, 3}, Case{{1, 1, 2}, 3}}) {
        Slots().characterData.clear();
        // Pushed straight into the list, because RegisterCharacter picks the ids itself and could
        // not produce gaps or repeats.
        for (int id : c.ids)
            Slots().characterData.push_back(
                std::make_shared<CustomCharacter>(id, "n", "d", kHuman, 1, 1, 1));
        EXPECT_EQ(Slots().GetAvaiableSlot(), c.next) << ::testing::PrintToString(c.ids);
    }
}

// Compares the exact text, so key order, the repeated values and the escaping of quotes inside a
// name are all fixed. Vocation 2 differs from the other numbers and must appear under both
// "vocation" and "VocationId".
TEST_F(CharacterSlotsTest, TheStoredListCarriesTheSevenKeysThenTheAccessorNames) {
    Make("Ann \"A\"", kHuman, 2);
    const std::string stored = PlayerPrefs::GetString(UserData::SlotListKey());
    EXPECT_EQ(stored,
              R"([{"slotId":1,"characterName":"Ann \"A\"","characterDescription":"a character )"
              R"(of the tests","race":1,"vocation":2,"essence":1,"transformation":1,"SlotId":1,)"
              R"("CharacterName":"Ann \"A\"","CharacterDescription":"a character of the tests",)"
              R"("RaceId":1,"VocationId":2,"EssenceId":1,"AlignmentId":1}])");
    // An empty stored list keeps the slots in memory.
    PlayerPrefs::SetString(UserData::SlotListKey(), "");
    // Ann is still listed because an empty text does not replace the list in memory; the other
    // account test clears the list by hand for the same reason.
    Slots().LoadSlot();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann \"A\""}));
}

}  // namespace

namespace {

// Works on the record alone, without engine or settings. Register(7, 2) keeps the 3 already held
// and appends 0 and 1, but not 2. RegisterTransformationIndex(2) then adds 2 and removes it again,
// returning true both times, so its result does not tell whether the level is now on.
TEST(TransformationRecords, LevelsRegisterToggleAndReadBack) {
    TransformationData data;
    data.Clear();
    data.Register(7, 0);
    EXPECT_EQ(data.currentTransformationId, 7);
    EXPECT_EQ(data.userTransformations, (std::vector<int>{0}));
    TransformationData held(1, {3});
    held.Register(7, 2);
    EXPECT_EQ(held.userTransformations, (std::vector<int>{3, 0, 1}));
    EXPECT_TRUE(held.RegisterTransformationIndex(2));
    EXPECT_TRUE(held.RegisterTransformationIndex(2));
    EXPECT_EQ(held.userTransformations, (std::vector<int>{3, 0, 1}));
    // Level 1 is held, but not for id 5: Contains needs both to match.
    EXPECT_FALSE(held.Contains(5, 1));
    auto read = platform::FromJsonText<TransformationData>(
        R"({"UserTransformations": [0, 2], "CurrentTransformationId": 7})", "a choice");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.Value().Contains(7, 2));
}

TEST_F(CharacterSlotsTest, ATransformationLineIsChosenAfreshAndItsLevelsToggle) {
    Switch(Make("Ann", kHuman, 2));
    // Valid for the engine running now; after Restart the store is fetched through instance again.
    auto& store = *UserTransformationInventory::instance;
    // Held by value, so fury.id can still be compared after the restart.
    const TransformationElement fury =
        StaticComponents::instance->gameSettings->transformations.at(0);
    // Choosing level 2 of a new line gives {0, 2}, as level 0 comes with it. Registering 0 and
    // then 2 again takes each off and leaves an empty list, yet the line's id stays chosen and
    // survives the restart.
    store.RegisterTransformationIndex(fury, 2);
    EXPECT_EQ(store.GetTransformationData().currentTransformationId, fury.id);
    EXPECT_EQ(store.GetTransformationData().userTransformations, (std::vector<int>{0, 2}));
    store.RegisterTransformationIndex(fury, 0);
    store.RegisterTransformationIndex(fury, 2);
    EXPECT_TRUE(store.GetTransformationData().userTransformations.empty());
    Restart();
    EXPECT_EQ(
        UserTransformationInventory::instance->GetTransformationData().currentTransformationId,
        fury.id);
    // A vocation change empties the choice, stored.
    UserTransformationInventory::instance->ClearTransformation();
    // After the reload a cleared choice reads as {0}, level 0 alone, unlike the empty list that
    // toggling every level off leaves.
    Restart();
    EXPECT_EQ(UserTransformationInventory::instance->GetTransformationData().userTransformations,
              (std::vector<int>{0}));
}

}  // namespace
