/*
 * Turns the combo file into shared, read-only databases by name. The file is parsed first; then
 * each database must have steps, unique animation names and usable timings, in that order. The
 * first failure ends the load, so a caller gets the complete set or an error, not a part.
 */
#include "fighters/ComboDatabaseLoader.h"

#include <cmath>

#include "platform/content/DataCheck.h"

using platform::DataError;
using platform::Error;
using platform::Result;

namespace {

// What the melee needs of a step beyond its types.
Result<void> CheckStep(const ComboProperty& step, const std::string& source,
                       const std::string& path) {
    if (step.animationHash.empty())
        return DataError(source, path + ".animationHash",
                         "a step needs its animation name, which is also its key");
    // With a totalTime of 0.5, a hitAtTime of 0.3 falls 0.2 seconds after the start; 0 is accepted
    // and 0.5 refused.
    const ComboClientVariables& timing = step.clientVariables;
    // The finite test is needed for NaN, which would pass the comparison with 0.
    if (!std::isfinite(timing.totalTime) || timing.totalTime <= 0)
        return DataError(source, path + ".clientVariables.totalTime",
                         "a step must last a positive number of seconds");
    // Counted as time left: it must come after the step starts and before it ends.
    if (!std::isfinite(timing.hitAtTime) || timing.hitAtTime < 0 ||
        timing.hitAtTime >= timing.totalTime)
        return DataError(source, path + ".clientVariables.hitAtTime",
                         "the hit moment must be 0 or more and below totalTime");
    return {};
}

}  // namespace

Result<ComboDatabases> LoadComboDatabases(const std::filesystem::path& file,
                                          const platform::AssetManifest* assets) {
    const std::string source = file.string();
    auto parsed = platform::LoadCheckedFile<std::map<std::string, ComboDatabase>>(file, assets);
    if (!parsed) return Error{parsed.ErrorMessage()};
    ComboDatabases databases;
    for (auto& [name, database] : parsed.Value()) {
        // Errors in a step add its index counted from 0, so the third step's path ends in
        // ".database[2]".
        const std::string path = "$." + platform::ShownText(name) + ".database";
        if (database.database.empty())
            return DataError(source, path, "a melee database needs at least one step");
        // A victim finds the step that hit it by its animation name.
        if (auto r = platform::CheckUnique(
                database.database, [](const ComboProperty& s) { return s.animationHash; }, source,
                path, "animationHash");
            !r)
            return Error{r.ErrorMessage()};
        for (size_t i = 0; i < database.database.size(); ++i)
            if (auto r =
                    CheckStep(database.database[i], source, path + "[" + std::to_string(i) + "]");
                !r)
                return Error{r.ErrorMessage()};
        // The steps are moved out, so this comes after the last check that reads them. Names are
        // keys of the parsed map and cannot repeat, so emplace drops nothing.
        databases.emplace(name, std::make_shared<const ComboDatabase>(std::move(database)));
    }
    return databases;
}
