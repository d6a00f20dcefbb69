/*
 * Loads the effect data and turns away what the pool could not use. The file is parsed first, then
 * the pool's kinds and records are checked, then the ids in each race's database. The first
 * failure ends the load, so the later checks may rely on the earlier ones.
 */
#include "techniques/EffectsLoader.h"

#include <cmath>

#include "platform/content/DataCheck.h"
#include "records/EffectProperty.h"
#include "techniques/EffectPooling.h"

using platform::DataError;
using platform::Error;
using platform::Result;

namespace {

Result<void> CheckPool(const std::vector<EffectData>& kinds, const std::string& source) {
    // Requests find the first entry of a kind; a second could never be used.
    if (auto r = platform::CheckUnique(
            kinds, [](const EffectData& d) { return d.type; }, source, "$.effectDatabase", "type");
        !r)
        return r;
    for (size_t k = 0; k < kinds.size(); ++k) {
        // Built up piece by piece, so a bad type in the second kind's first record reads
        // $.effectDatabase[1].data[0].type.
        const std::string kindPath = "$.effectDatabase[" + std::to_string(k) + "]";
        for (size_t i = 0; i < kinds[k].data.size(); ++i) {
            const EffectProperty& record = kinds[k].data[i];
            const std::string path = kindPath + ".data[" + std::to_string(i) + "]";
            if (record.type != kinds[k].type)
                return DataError(source, path + ".type",
                                 "a record of kind " +
                                     std::to_string(static_cast<int>(kinds[k].type)) +
                                     " must have that type");
            // Requests that name no variant use number 0, so that one has to exist.
            if (record.data.empty())
                return DataError(source, path + ".data",
                                 "an effect needs at least one animation variant");
            // Written as a negation to catch NaN, for which every comparison is false. Infinity
            // passes the first test and is stopped by the second; as a timer it would never end.
            if (!(record.coolDown >= 0) || !std::isfinite(record.coolDown))
                return DataError(source, path + ".coolDown",
                                 "must be a number of seconds, 0 or more");
        }
    }
    return {};
}

}  // namespace

Result<EffectsData> LoadEffects(const std::filesystem::path& file,
                                const platform::AssetManifest* assets) {
    const std::string source = file.string();
    auto parsed = platform::LoadCheckedFile<EffectsData>(file, assets);
    if (!parsed) return parsed;
    // A reference into the result, so what is checked here is exactly what is returned.
    EffectsData& data = parsed.Value();
    if (auto r = CheckPool(data.effectDatabase, source); !r) return Error{r.ErrorMessage()};
    for (const auto& [name, database] : data.effectDatabases)
        if (auto r = platform::CheckUnique(
                database.database, [](const BasePropertyConfiguration& c) { return c.id; }, source,
                "$.effectDatabases." + platform::ShownText(name) + ".database", "id");
            !r)
            return Error{r.ErrorMessage()};
    return parsed;
}
