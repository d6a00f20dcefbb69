/*
 * Fixes the two JSON forms of an outfit, a long one with full key names and a compact one with
 * short keys. Writers use a fixed key order without spaces, so their output is compared byte for
 * byte, while the long form's reader matches keys by name and fills in defaults. A strict reader
 * gives either the whole list or an error with the path of the bad value; the lenient one drops
 * bad entries and reports each. A further test covers colour edits on an element in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/CharacterOutfitParam.h"
#include "records/InventoryElement.h"

namespace {

// Written by hand from the stored form: five keys in order, enumeration numbers, no spaces.
constexpr const char* kStored =
    R"([{"ItemId":3,"Type":17,"Layer":1,"ColorData":[2,0,4],"originType":2},)"
    R"({"ItemId":12,"Type":-1,"Layer":4,"ColorData":[],"originType":3},)"
    R"({"ItemId":1,"Type":52,"Layer":0,"ColorData":[1],"originType":1}])";

TEST(OutfitTextTest, StoredAppearanceRoundTripsByteForByte) {
    // Layers are numbered from 0, so Layer2 is stored as 1, and the type None is stored as -1. The
    // third element names no origin and is stored with 1, the number of Base.
    std::vector<InventoryElement> elements = {
        InventoryElement(3, ItemType::Eye, ItemLayer::Layer2, {2, 0, 4},
                         InventoryElementOrigin::Layer, 99),
        InventoryElement(12, ItemType::None, ItemLayer::Layer5, {},
                         InventoryElementOrigin::Alternative, 0),
        InventoryElement(1, ItemType::Arm_Left, ItemLayer::Layer1, {1}),
    };
    EXPECT_EQ(WriteInventoryElements(elements), kStored);

    auto read = ReadInventoryElements(kStored, "outfit");
    ASSERT_TRUE(read) << read.ErrorMessage();
    // The 99 given to the first element has no key in the text, yet the lists are equal, so that
    // last argument takes no part in the comparison.
    EXPECT_EQ(read.Value(), elements);
    EXPECT_EQ(WriteInventoryElements(read.Value()), kStored);

    // An outfit without elements is an empty array and not empty text, which the strict reader
    // refuses.
    EXPECT_EQ(WriteInventoryElements({}), "[]");
}

TEST(OutfitTextTest, ReaderMapsKeysByNameAndKeepsDefaults) {
    // Any key order, spaces, extra members; a missing "originType" reads as Base.
    auto read = ReadInventoryElements(
        R"([ {"originType": 2, "ColorData": [4], "Layer": 1, "Type": 0, "ItemId": 5, "x": true},
             {"ItemId": 7, "Type": 3} ])",
        "outfit");
    ASSERT_TRUE(read) << read.ErrorMessage();
    ASSERT_EQ(read.Value().size(), 2u);
    EXPECT_EQ(read.Value()[0], InventoryElement(5, ItemType::Hair, ItemLayer::Layer2, {4},
                                                InventoryElementOrigin::Layer, 0));
    // The second object has just an id and a type, so its origin, layer and colours come from the
    // defaults.
    EXPECT_EQ(read.Value()[1].originType, InventoryElementOrigin::Base);
    EXPECT_EQ(read.Value()[1].Layer, ItemLayer::Layer1);
    EXPECT_TRUE(read.Value()[1].ColorData.empty());
    // Writing restores the fixed key order, drops the unknown member x and spells out the
    // defaults, so text from elsewhere need not come back unchanged.
    EXPECT_EQ(WriteInventoryElements(read.Value()),
              R"([{"ItemId":5,"Type":0,"Layer":1,"ColorData":[4],"originType":2},)"
              R"({"ItemId":7,"Type":3,"Layer":0,"ColorData":[],"originType":1}])");
}

TEST(OutfitTextTest, StrictReaderNamesTheBadValue) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Paths start at $ and count entries from 0. The enumeration cases sit just outside the range:
    // type 52 and layer 4 are accepted in the round trip above, 53 and 5 are not, and origins
    // start at 1.
    const Case cases[] = {
        {"", "outfit: "},
        {"{}", "outfit: $: expected an array, found an object"},
        {R"([{"ItemId":"3"}])", "outfit: $[0].ItemId: expected an integer, found a string"},
        {R"([{"ItemId":1},{"ColorData":5}])", "outfit: $[1].ColorData: expected an array"},
        {R"([{"Type":53}])", "outfit: $[0].Type: 53 is not a value of its enumeration"},
        {R"([{"Layer":5}])", "outfit: $[0].Layer: 5 is not a value of its enumeration"},
        {R"([{"originType":0}])", "outfit: $[0].originType: 0 is not a value of its enumeration"},
        {R"([7])", "outfit: $[0]: expected an object"},
    };
    for (const auto& c : cases) {
        auto read = ReadInventoryElements(c.text, "outfit");
        ASSERT_FALSE(read) << c.text;
        // The expected text may be any part of the message. For empty input just the label is
        // checked, which leaves the wording of the parse error open.
        EXPECT_NE(read.ErrorMessage().find(c.error), std::string::npos)
            << c.text << " -> " << read.ErrorMessage();
    }
}

TEST(OutfitTextTest, LenientReaderKeepsEveryReadableEntry) {
    std::vector<std::string> problems;
    auto elements = ReadInventoryElementsLeniently(
        R"([{"ItemId":1,"Type":0},{"ItemId":"x"},{"Type":99},{"ItemId":4,"Type":1}])", "peer",
        problems);
    // The second entry fails on its id and the third on its type; the other two are kept in their
    // order.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].ItemId, 1);
    EXPECT_EQ(elements[1].ItemId, 4);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("$[1].ItemId"), std::string::npos) << problems[0];
    // The index is the position in the text, not in the result: the entry is $[2] although one
    // element was kept before it.
    EXPECT_NE(problems[1].find("$[2].Type: 99"), std::string::npos) << problems[1];

    problems.clear();
    // Text that cannot be parsed gives an empty list and one problem in place of an error result.
    EXPECT_TRUE(ReadInventoryElementsLeniently("not json", "peer", problems).empty());
    EXPECT_EQ(problems.size(), 1u);
}

TEST(OutfitTextTest, ElementColourEdits) {
    InventoryElement element(1, ItemType::Cloth, ItemLayer::Layer1, {2, 1});
    // Only the value in slot 1 changes, from 1 to 4. The two calls after it are out of range on
    // either side and must not lengthen the list.
    element.OverrideColor(1, 4);
    element.OverrideColor(2, 3);  // no third colour slot: ignored
    element.OverrideColor(-1, 3);
    EXPECT_EQ(element.ColorData, (std::vector<int>{2, 4}));
    EXPECT_EQ(element.GetFirstColor(), 2);
    // An element without colours reports 0 as its first colour, so callers need no check for an
    // empty list.
    EXPECT_EQ(InventoryElement().GetFirstColor(), 0);

    // A copy keeps the origin, so a layer piece stays findable in its own group.
    InventoryElement layered(5, ItemType::Hair, ItemLayer::Layer2, {2},
                             InventoryElementOrigin::Layer, 0);
    InventoryElement copy(layered);
    EXPECT_EQ(copy.originType, InventoryElementOrigin::Layer);
}

TEST(OutfitTextTest, CompactServerFormRoundTrips) {
    constexpr const char* kCompact =
        R"([{"t":0,"l":1,"id":5,"c":[2,3]},{"t":11,"l":0,"id":1,"c":[]}])";
    std::vector<CharacterOutfitParam> params = {
        CharacterOutfitParam(ItemType::Hair, ItemLayer::Layer2, 5, {2, 3}),
        CharacterOutfitParam(ItemType::Cape, ItemLayer::Layer1, 1, {}),
    };
    EXPECT_EQ(WriteCharacterOutfitParams(params), kCompact);
    auto read = ReadCharacterOutfitParams(kCompact, "outfit_hair");
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_EQ(read.Value(), params);
    // Reading through the interface shows that a parsed entry can serve wherever just a type and a
    // layer are needed.
    const IItemType& slot = read.Value()[0];
    EXPECT_EQ(slot.Type(), ItemType::Hair);
    EXPECT_EQ(slot.Layer(), ItemLayer::Layer2);

    // Errors in the compact form have the same layout, with the short key in the path and the
    // caller's label in front.
    auto bad = ReadCharacterOutfitParams(R"([{"t":0,"c":"red"}])", "outfit_body");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("outfit_body: $[0].c: expected an array"), std::string::npos)
        << bad.ErrorMessage();
}

}  // namespace
