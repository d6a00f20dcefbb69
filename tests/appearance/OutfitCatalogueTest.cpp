/*
 * Checks how outfit pieces are looked up, coloured and validated. Small databases of groups keyed
 * by type and layer are queried directly, and the same two-hair-group database is then given to
 * the analyser, which edits an outfit in place and reports whether it dropped anything. The
 * lookup, race and colour tests fill plain objects by hand and run without an engine, while the
 * analyser is a component and needs the engine fixture. Log output is captured to tell the
 * fallbacks that explain themselves from the silent ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/OutfitAnalyser.h"
#include "appearance/OutfitColor.h"
#include "appearance/OutfitDatabase.h"
#include "appearance/RaceObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::LogCapture;

using platform::Color;

// Sets just the identity that the lookups are tested on; the art stays at its defaults.
std::shared_ptr<const BaseOutfitPiece> Single(int id, ItemType type) {
    auto piece = std::make_shared<SingleOutfit>();
    piece->id = id;
    piece->type = type;
    return piece;
}

// A piece with `stages` looks, each told apart by its animator's name.
std::shared_ptr<MultipleOutfit> Multiple(int id, ItemType type, int stages) {
    auto piece = std::make_shared<MultipleOutfit>();
    piece->id = id;
    piece->type = type;
    // The looks are named stage0, stage1 and so on, so a test can see which one Get chose,
    // including when it falls back.
    for (int s = 0; s < stages; ++s) {
        piece->piece.emplace_back();
        piece->piece.back().animator.name = "stage" + std::to_string(s);
    }
    return piece;
}

// Hair in two layer groups, and a cloth group.
Database TwoHairGroups() {
    // The order counts, because the tests address the groups as database[0] to database[2]. Hair 1
    // is in both hair groups as two separate objects and hair 7 is in the second alone, so a
    // result shows which group was searched.
    Database db;
    db.database.push_back({ItemType::Hair, ItemLayer::Layer1, {Single(1, ItemType::Hair)}});
    db.database.push_back({ItemType::Cloth, ItemLayer::Layer1, {Single(1, ItemType::Cloth)}});
    db.database.push_back({ItemType::Hair,
                           ItemLayer::Layer2,
                           {Single(1, ItemType::Hair), Single(7, ItemType::Hair)}});
    return db;
}

TEST(OutfitCatalogueTest, TwoArgumentLookupSearchesOnlyTheFirstGroupOfAType) {
    Database db = TwoHairGroups();
    // The result is compared with the address inside db, so the lookup must return the stored
    // group itself and not a copy.
    EXPECT_EQ(db.GetDatabase(ItemType::Hair), &db.database[0]);
    EXPECT_EQ(db.GetDatabase(ItemType::Hair, ItemLayer::Layer2), &db.database[2]);
    EXPECT_EQ(db.GetDatabase(ItemType::Cape), nullptr);
    EXPECT_EQ(db.GetDatabase(ItemType::Cloth, ItemLayer::Layer3), nullptr);

    // Without a layer the search ends at the first hair group, which holds just id 1. It does not
    // go on to the Layer2 group, where id 7 is.
    EXPECT_EQ(db.GetItem(ItemType::Hair, 7), nullptr);
    auto layered = db.GetItem(ItemType::Hair, ItemLayer::Layer2, 7);
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(layered->Id(), 7);
    // Both hair groups have an id 1, so comparing pointers, not ids, is what proves that the layer
    // selects the group.
    EXPECT_EQ(db.GetItem(ItemType::Hair, 1), db.database[0].data[0]);
    EXPECT_EQ(db.GetItem(ItemType::Hair, ItemLayer::Layer2, 1), db.database[2].data[0]);
    // A type without a group and an id missing from an existing group give the same null result.
    EXPECT_EQ(db.GetItem(ItemType::Cape, 1), nullptr);
    EXPECT_EQ(db.GetItem(ItemType::Cloth, 2), nullptr);
}

TEST(OutfitCatalogueTest, StageVariants) {
    auto three = Multiple(1, ItemType::Hair, 3);
    // With three looks the valid stages are 0 to 2. Anything outside, such as 3, 5 or -1, falls
    // back to stage0; it is not clamped to the last look.
    EXPECT_EQ(three->Get(2)->animator.name, "stage2");
    EXPECT_EQ(three->Get(5)->animator.name, "stage0");
    EXPECT_EQ(three->Get(3)->animator.name, "stage0");
    EXPECT_EQ(three->Get(-1)->animator.name, "stage0");
    EXPECT_EQ(three->Get(0)->animator.name, "stage0");

    SingleOutfit single;
    single.piece.animator.name = "only";
    // A piece with a single look returns it whatever stage is asked for.
    EXPECT_EQ(single.Get(4)->animator.name, "only");

    // A resolved item reads its stage through the piece and shares its colours when copied.
    OutfitData data(three, {2, 3}, ItemLayer::Layer2);
    // The colour list {2, 3} has slots 0 and 1, so slot 1 reads 3 and slot 2 reads -1. Zero could
    // not mark a missing slot, since it is a valid palette position.
    EXPECT_EQ(data.GetOufit(1)->animator.name, "stage1");
    EXPECT_EQ(data.GetColorIndex(1), 3);
    EXPECT_EQ(data.GetColorIndex(2), -1);
    OutfitData copy = data;
    (*copy.colorDatabase)[0] = 4;
    EXPECT_EQ(data.GetColorIndex(0), 4);
    // OverrideColor gives the copy a new list instead of writing into the shared one, so the
    // original still reads the 4 written through the copy before.
    copy.OverrideColor(std::make_shared<std::vector<int>>(std::vector<int>{1}));
    EXPECT_EQ(copy.GetColorIndex(0), 1);
    EXPECT_EQ(data.GetColorIndex(0), 4);
}

TEST(OutfitCatalogueTest, RaceLookups) {
    RaceObject race;
    race.defaultElement = {{1, ItemType::Body, ItemLayer::Layer1},
                           {2, ItemType::Hair, ItemLayer::Layer1},
                           {3, ItemType::Hair, ItemLayer::Layer2}};
    race.notRemovableElement = {{ItemType::Hair, ItemLayer::Layer1}};
    AlignmentProperty good;
    good.id = 1;
    good.alignment = Transformation::Good;
    EssenceProperty essence;
    essence.id = 4;
    good.essenceDatabase = {essence};
    // The second alignment keeps id 1 and differs in its alignment value alone, so the lookup by
    // id below shows that the first of two duplicates wins.
    AlignmentProperty other = good;
    other.alignment = Transformation::Malignant;
    race.alignmentDatabase = {good, other};

    ASSERT_NE(race.GetData(ItemType::Hair), nullptr);
    // Two default elements are hair; the one listed first, item 2, is returned.
    EXPECT_EQ(race.GetData(ItemType::Hair)->itemId, 2);
    EXPECT_EQ(race.GetData(ItemType::Cape), nullptr);

    // Removal is barred for an exact pair of type and layer. Hair on Layer2 stays removable
    // although hair on Layer1 is not.
    EXPECT_FALSE(race.CanRemove(ItemType::Hair, ItemLayer::Layer1));
    EXPECT_TRUE(race.CanRemove(ItemType::Hair, ItemLayer::Layer2));
    EXPECT_TRUE(race.CanRemove(ItemType::Body, ItemLayer::Layer1));

    ASSERT_NE(race.GetAlignment(1), nullptr);
    EXPECT_EQ(race.GetAlignment(1)->Alignment(), Transformation::Good);
    EXPECT_EQ(race.GetAlignment(2), nullptr);
    EXPECT_NE(race.GetAlignment(1)->GetEssence(4), nullptr);
    EXPECT_EQ(race.GetAlignment(1)->GetEssence(5), nullptr);

    FragmentUIData face;
    face.elementData = {{Movement::Energy, {}}, {Movement::Idle, {}}, {Movement::Idle, {}}};
    // Idle is listed twice, and the address shows that the entry at index 1 is found and the later
    // one ignored.
    EXPECT_EQ(face.Get(Movement::Idle), &face.elementData[1]);
    EXPECT_EQ(face.Get(Movement::Damage), nullptr);
}

TEST(OutfitCatalogueTest, ColourRule) {
    const Color red{1, 0, 0, 1}, dark{0.5f, 0, 0, 1}, blue{0, 0, 1, 1};
    std::vector<ColorObject> palette(3);
    // Ids equal positions here, so an entry's number means the same either way.
    for (int i = 0; i < 3; ++i) palette[i].id = i;
    // Two colours for Layer1: the first one counts.
    palette[1].data = {
        {ItemLayer::Layer1, red}, {ItemLayer::Layer1, blue}, {ItemLayer::Layer2, dark}};
    palette[2].data = {{ItemLayer::Layer2, blue}};

    EXPECT_EQ(palette[1].GetColorByIndex(ItemLayer::Layer1), red);
    EXPECT_EQ(palette[1].GetColorByIndex(ItemLayer::Layer2), dark);
    // An entry without a colour for the asked layer gives white, not its colour for another layer.
    EXPECT_EQ(palette[2].GetColorByIndex(ItemLayer::Layer1), Color::White());

    // A colour is found in two steps: the slot picks a palette position from this list, then the
    // layer picks a colour in that entry. Slot 1 on Layer2 reads position 1 and ends at dark; slot
    // 0 reads position 2.
    const std::vector<int> colors = {2, 1};
    struct Case {
        int slot;
        ItemLayer layer;
        std::vector<int> colors;
        Color expected;
        const char* logged;  // empty: nothing logged
    };
    // Each failure ends in white, but they differ in the log. A missing layer colour is normal and
    // silent, while a slot outside the list or a position outside the palette is logged under the
    // name passed in, here cape.
    const Case cases[] = {
        {1, ItemLayer::Layer1, colors, red, ""},
        {1, ItemLayer::Layer2, colors, dark, ""},
        {0, ItemLayer::Layer2, colors, blue, ""},
        {0, ItemLayer::Layer1, colors, Color::White(), ""},  // entry has no colour for the layer
        {2, ItemLayer::Layer1, colors, Color::White(), "cape: colour slot 2 is outside its 2"},
        {-1, ItemLayer::Layer1, colors, Color::White(), "cape: colour slot -1"},
        {0, ItemLayer::Layer1, {3}, Color::White(), "cape: palette position 3 of colour slot 0"},
        {0, ItemLayer::Layer1, {-2}, Color::White(), "cape: palette position -2"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a message from one case from satisfying the next.
        LogCapture log;
        EXPECT_EQ(ResolveFragmentColor(c.colors, c.slot, c.layer, palette, "cape"), c.expected)
            << c.slot;
        if (*c.logged)
            EXPECT_TRUE(log.Has(c.logged)) << c.logged;
        else
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

class OutfitAnalyserTest : public testing_support::EngineTest {};

TEST_F(OutfitAnalyserTest, DropsEveryTypeWithAnOrphanedElement) {
    RaceObject race;
    race.outfitDatabase = TwoHairGroups();
    // One unresolved element takes its whole type with it, also the elements listed before it:
    // cloth 1 is valid but goes because of cloth 2. Hair 7 counts as unresolved although the
    // Layer2 group has it, which matches the lookup by type alone.
    std::vector<InventoryElement> outfit = {
        {1, ItemType::Cloth, ItemLayer::Layer1, {0}},
        {9, ItemType::Cape, ItemLayer::Layer1, {0}},   // no cape group
        {7, ItemType::Hair, ItemLayer::Layer2, {0}},   // only in the second hair group
        {1, ItemType::Hair, ItemLayer::Layer1, {0}},   // fine, but its type goes with the one above
        {2, ItemType::Cloth, ItemLayer::Layer2, {0}},  // no such cloth: the first cloth goes too
    };
    // The instance is null until the component has been added to an object, so it must be fetched
    // after that.
    EXPECT_EQ(OutfitAnalyser::Instance(), nullptr);
    platform::GameObject::Create("Outfit Analyser")->AddComponent<OutfitAnalyser>();
    ASSERT_NE(OutfitAnalyser::Instance(), nullptr);
    const OutfitAnalyser& analyser = *OutfitAnalyser::Instance();
    LogCapture log;
    // True means that something was removed. The outfit is changed through the reference and ends
    // empty, as each of its three types had an unresolved element.
    EXPECT_TRUE(analyser.AnalysisOutfit(race, outfit));
    EXPECT_TRUE(outfit.empty());
    EXPECT_TRUE(log.Has("Removed: Cape"));
    EXPECT_TRUE(log.Has("Removed: Hair"));
    EXPECT_TRUE(log.Has("Removed: Cloth"));

    std::vector<InventoryElement> clean = {{1, ItemType::Hair, ItemLayer::Layer2, {0}},
                                           {1, ItemType::Cloth, ItemLayer::Layer1, {0}}};
    // The copy is needed because the call may edit its argument; equality shows that a resolvable
    // outfit keeps its elements and their order.
    auto before = clean;
    EXPECT_FALSE(analyser.AnalysisOutfit(race, clean));
    EXPECT_EQ(clean, before);

    EXPECT_EQ(ItemTypeName(ItemType::None), "None");
    EXPECT_EQ(ItemTypeName(ItemType::Arm_Left), "Arm_Left");
    // A number that matches no enumerator is named by its digits, so a log line can still identify
    // it.
    EXPECT_EQ(ItemTypeName(static_cast<ItemType>(77)), "77");
}

}  // namespace
