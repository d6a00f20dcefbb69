/*
 * Turns lists of outfit pieces into compact JSON text and back, and holds small helpers for a
 * piece's colours and type name. The writer spells its keys by hand, so they have to stay the same
 * as those in InventoryElement::Fields. Both readers pass each entry through ReadEntry and so
 * apply the same checks. After a bad entry the strict reader gives up the whole list, while the
 * lenient one drops that entry and goes on.
 */
#include "protocol/InventoryElement.h"

#include <array>
#include <string>

#include "protocol/RecordArrays.h"

using protocol::AppendInts;
using protocol::Index;
using protocol::ReadArray;
using protocol::ReadEntry;

void InventoryElement::OverrideColor(int index, int colorIndex) {
    // The size is cast to int so that the comparison stays signed. With ColorData {4, 7}, index 1
    // replaces the 7, while index 2 or -1 returns; the list never grows.
    if (index < 0 || index >= static_cast<int>(ColorData.size())) return;
    ColorData[index] = colorIndex;
}

int InventoryElement::GetFirstColor() const {
    // Calling front() on an empty vector is undefined behaviour, so emptiness is tested first. A
    // result of 0 can also be a stored palette position 0.
    return ColorData.empty() ? 0 : ColorData.front();
}

// Every value is an integer, so nothing needs JSON escaping. A single Hair piece with id 7,
// Layer2, colours 3 and 5 and origin Base gives
// [{"ItemId":7,"Type":0,"Layer":1,"ColorData":[3,5],"originType":1}]; an empty list gives [].
std::string WriteInventoryElements(const std::vector<InventoryElement>& elements) {
    std::string out = "[";
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        if (i) out += ',';
        out += "{\"ItemId\":" + std::to_string(e.ItemId);
        // Scoped enumerations do not convert to int implicitly, hence the casts; None is written
        // as -1.
        out += ",\"Type\":" + std::to_string(static_cast<int>(e.Type));
        out += ",\"Layer\":" + std::to_string(static_cast<int>(e.Layer));
        out += ",\"ColorData\":";
        AppendInts(out, e.ColorData);
        out += ",\"originType\":" + std::to_string(static_cast<int>(e.originType));
        out += '}';
    }
    out += ']';
    return out;
}

platform::Result<std::vector<InventoryElement>> ReadInventoryElements(std::string_view text,
                                                                      std::string_view source) {
    // ReadArray returns at the first entry that fails, so the caller gets the complete list or an
    // error, never a part of it.
    return ReadArray<InventoryElement>(text, source);
}

std::vector<InventoryElement> ReadInventoryElementsLeniently(std::string_view text,
                                                             std::string_view source,
                                                             std::vector<std::string>& problems) {
    std::vector<InventoryElement> out;
    auto parsed = platform::ParseJson(text, source);
    // Without a parsed root there are no entries to save, so the parser's message becomes the one
    // problem added. Problems are appended and the list is not cleared, so one list can collect
    // them over several calls.
    if (!parsed) {
        problems.push_back(parsed.ErrorMessage());
        return out;
    }
    const auto& root = parsed.Value();
    if (!root.is_array()) {
        problems.push_back(std::string(source) + ": $: expected an array, found " +
                           platform::JsonTypeName(root));
        return out;
    }
    for (size_t i = 0; i < root.size(); ++i) {
        // Index(i) counts positions in the source array, not in the result. If the middle one of
        // three entries is bad, the result holds the first and third, and the path passed for the
        // bad one is $[1].
        auto entry = ReadEntry<InventoryElement>(root[i], source, Index(i));
        if (entry)
            out.push_back(std::move(entry.Value()));
        else
            problems.push_back(entry.ErrorMessage());
    }
    return out;
}

std::string ItemTypeName(ItemType type) {
    // The order follows ItemType from None (-1) to Arm_Left (52), which makes 54 names. A new
    // enumerator needs its name at the matching place, or the names after it shift.
    static constexpr std::array<const char*, 54> kNames = {"None",
                                                           "Hair",
                                                           "Cloth",
                                                           "Body",
                                                           "Pants",
                                                           "Boots",
                                                           "Tail",
                                                           "Arm_Band",
                                                           "Belt",
                                                           "Aura",
                                                           "Gloves",
                                                           "Acessory1",
                                                           "Cape",
                                                           "Neck",
                                                           "Aura_Dash",
                                                           "Transformation_Effect",
                                                           "Bandana",
                                                           "Technique",
                                                           "Eye",
                                                           "FloorFX",
                                                           "Spark",
                                                           "Sword_right",
                                                           "Sword_left",
                                                           "CommumItem",
                                                           "wing_right",
                                                           "wing_left",
                                                           "Sword",
                                                           "Wing",
                                                           "Boots_right",
                                                           "Boots_left",
                                                           "Eye_right",
                                                           "Eye_left",
                                                           "Glove_right",
                                                           "Glove_left",
                                                           "Aura_main",
                                                           "Arm_Band_right",
                                                           "Arm_Band_left",
                                                           "Head",
                                                           "Ear",
                                                           "Foot",
                                                           "Eye_Single",
                                                           "Eye_Double",
                                                           "Forehead_Horn",
                                                           "Beard",
                                                           "Mask",
                                                           "Hat",
                                                           "SparkOver",
                                                           "Hitai_Ate",
                                                           "Horn_Right",
                                                           "Horn_Left",
                                                           "Face_Mark_Right",
                                                           "Face_Mark_Left",
                                                           "Arm_Right",
                                                           "Arm_Left"};
    // None is -1, so values move up by one to become positions: Hair (0) reads position 1 and
    // Arm_Left (52) reads position 53.
    int position = static_cast<int>(type) + 1;
    // A value of 53 gives position 54, past the end, and comes back as "53"; -2 gives position -1
    // and comes back as "-2".
    if (position < 0 || position >= static_cast<int>(kNames.size()))
        return std::to_string(static_cast<int>(type));
    return kNames[position];
}
