/*
 * Converts lists of outfit parameters to and from JSON array text: the writer builds the string by
 * hand with the short keys t, l, id and c, while the reader leaves the parsing to ReadArray.
 */
#include <array>
#include <string>

#include "appearance/CharacterOutfitParam.h"
#include "protocol/RecordArrays.h"

using protocol::AppendInts;
using protocol::ReadArray;

std::string WriteCharacterOutfitParams(const std::vector<CharacterOutfitParam>& params) {
    std::string out = "[";
    for (size_t i = 0; i < params.size(); ++i) {
        const auto& p = params[i];
        // The comma goes before each entry but the first, so an empty list gives [].
        if (i) out += ',';
        out += "{\"t\":" + std::to_string(static_cast<int>(p.Type()));
        out += ",\"l\":" + std::to_string(static_cast<int>(p.Layer()));
        out += ",\"id\":" + std::to_string(p.ItemId());
        out += ",\"c\":";
        AppendInts(out, p.ItemColor());
        out += '}';
    }
    out += ']';
    return out;
}

platform::Result<std::vector<CharacterOutfitParam>> ReadCharacterOutfitParams(
    std::string_view text, std::string_view source) {
    return ReadArray<CharacterOutfitParam>(text, source);
}
