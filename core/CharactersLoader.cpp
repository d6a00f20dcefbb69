/*
 * Loads the list of characters and refuses it unless its cross-references hold. After the checked
 * file load, LoadCharacters tests that ids are unique over the list, that outfit and technique
 * colours lie within the palette, and that technique slots and helper figures exist. The first
 * fault ends the load with an error giving the file and a JSON path. The palette and the game
 * tables must therefore be loaded beforehand.
 */
#include "core/GameTables.h"

#include "core/GameDatabase.h"
#include "platform/content/DataCheck.h"
#include "records/BaseCharacter.h"
#include "records/CharacterHelperProperty.h"
#include "records/LocalTechniqueData.h"

using platform::AssetManifest;
using platform::CheckUnique;
using platform::DataError;
using platform::Error;
using platform::Result;

Result<void> CheckPalettePositions(const std::vector<int>& colors, size_t paletteSize,
                                   const std::string& source, const std::string& path) {
    // The path gains the entry's index, so a bad third colour is reported as `path[2]`. With a
    // palette of 10 colours, 0 to 9 pass while 10 and -1 are refused; an empty list passes.
    for (size_t c = 0; c < colors.size(); ++c)
        if (colors[c] < 0 || static_cast<size_t>(colors[c]) >= paletteSize)
            return DataError(source, path + "[" + std::to_string(c) + "]",
                             std::to_string(colors[c]) + " is not a position of the palette of " +
                                 std::to_string(paletteSize) + " colours");
    return {};
}

Result<std::vector<Character>> LoadCharacters(const std::filesystem::path& file,
                                              const AssetManifest* assets,
                                              const GameDatabase& tables, size_t paletteSize) {
    const std::string source = file.string();
    auto characters = platform::LoadCheckedFile<std::vector<Character>>(file, assets);
    if (!characters) return characters;
    // A reference into `characters`, which must therefore stay unmoved until the checks are done.
    const auto& list = characters.Value();
    if (auto r = CheckUnique(
            list, [](const Character& c) { return c.characterId; }, source, "$", "characterId");
        !r)
        return Error{r.ErrorMessage()};
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& outfits = list[i].characterOutfit;
        for (size_t o = 0; o < outfits.size(); ++o)
            for (size_t p = 0; p < outfits[o].outfit.size(); ++p)
                for (size_t e = 0; e < outfits[o].outfit[p].data.size(); ++e) {
                    std::string path = "$[" + std::to_string(i) + "].characterOutfit[" +
                                       std::to_string(o) + "].outfit[" + std::to_string(p) +
                                       "].data[" + std::to_string(e) + "].ColorData";
                    // The message is wrapped in a new Error because a Result<void> cannot be
                    // returned where a list of characters is expected.
                    if (auto r = CheckPalettePositions(outfits[o].outfit[p].data[e].ColorData,
                                                       paletteSize, source, path);
                        !r)
                        return Error{r.ErrorMessage()};
                }
        const auto& techniques = list[i].techniques;
        for (size_t t = 0; t < techniques.size(); ++t) {
            std::string path = "$[" + std::to_string(i) + "].techniques[" + std::to_string(t) + "]";
            if (techniques[t].slotIndex < 0 || techniques[t].slotIndex > 2)
                return DataError(source, path + ".slotIndex",
                                 "is " + std::to_string(techniques[t].slotIndex) +
                                     ", a technique slot is 0, 1 or 2");
            if (auto r = CheckPalettePositions(techniques[t].colorData, paletteSize, source,
                                               path + ".colorData");
                !r)
                return Error{r.ErrorMessage()};
            int helper = techniques[t].helperId;
            // Apart from -1, a helper id is a position in `characterHelper`: with 5 helpers, 0 to
            // 4 pass, while 5 and -2 are refused.
            if (helper != -1 &&
                (helper < 0 || helper >= static_cast<int>(tables.characterHelper.size())))
                return DataError(source, path + ".helperId",
                                 std::to_string(helper) +
                                     " names no helper figure of game_database.json (-1 is none)");
        }
    }
    return characters;
}
