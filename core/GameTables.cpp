/*
 * Loads four static tables and checks what their types alone can't express: keys that must be
 * unique and lists that must be long enough. Each loader reads the file through LoadCheckedFile,
 * returns at once if that fails, then runs its own checks, so a caller gets either a fully checked
 * table or one error.
 */
#include "core/GameTables.h"

#include "core/GameMasterHandler.h"
#include "core/Others.h"
#include "platform/content/DataCheck.h"

using platform::AssetManifest;
using platform::CheckUnique;
using platform::DataError;
using platform::Error;
using platform::Result;

// No manifest is passed, so asset names go unchecked here. Two tags for the same privilege are an
// error.
Result<std::vector<PrivilegiesData>> LoadPrivilegeTags(const std::filesystem::path& file) {
    auto tags = platform::LoadCheckedFile<std::vector<PrivilegiesData>>(file, nullptr);
    if (!tags) return tags;
    auto r = CheckUnique(
        tags.Value(), [](const PrivilegiesData& p) { return p.privilege; }, file.string(), "$",
        "privilege");
    if (!r) return Error{r.ErrorMessage()};
    return tags;
}

// Each record needs at least one value per attribute position; extra values pass. The map is
// walked in name order, so with several short records the alphabetically first is reported.
Result<std::map<std::string, CharacterAttribute>> LoadCharacterAttributes(
    const std::filesystem::path& file) {
    auto attributes =
        platform::LoadCheckedFile<std::map<std::string, CharacterAttribute>>(file, nullptr);
    if (!attributes) return attributes;
    for (const auto& [name, record] : attributes.Value()) {
        if (record.attributeData.size() < static_cast<size_t>(CharacterAttribute::kAttributeCount))
            return DataError(file.string(), "$." + platform::ShownText(name) + ".attributeData",
                             "has " + std::to_string(record.attributeData.size()) +
                                 " entries, needs " +
                                 std::to_string(CharacterAttribute::kAttributeCount) +
                                 " (one per attribute position)");
    }
    return attributes;
}

Result<EloDatabase> LoadEloDatabase(const std::filesystem::path& file,
                                    const AssetManifest* assets) {
    auto elo = platform::LoadCheckedFile<EloDatabase>(file, assets);
    if (!elo) return elo;
    // Uniqueness is checked on the id alone; two entries that share other values pass.
    auto r = CheckUnique(
        elo->database, [](const Elo& e) { return e.id; }, file.string(), "$.database", "id");
    // The check yields a result without a value, so its message is wrapped anew to fit this
    // function's return type.
    if (!r) return Error{r.ErrorMessage()};
    return elo;
}

Result<Others> LoadOthers(const std::filesystem::path& file, const AssetManifest* assets) {
    auto others = platform::LoadCheckedFile<Others>(file, assets);
    if (!others) return others;
    auto r = CheckUnique(
        others->layerData, [](const LayerData& l) { return l.id; }, file.string(), "$.layerData",
        "id");
    // Nickname keys are checked only once the layer ids have passed; otherwise the second result
    // would overwrite the first error.
    if (r)
        r = CheckUnique(
            others->nicknameProperties, [](const NicknameProperty& n) { return n.key; },
            file.string(), "$.nicknameProperties", "key");
    if (!r) return Error{r.ErrorMessage()};
    return others;
}
