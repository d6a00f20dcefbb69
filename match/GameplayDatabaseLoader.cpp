/*
 * Reads the arena's database file and checks what its field types cannot express, so that
 * GameplayDatabase::GetAnimation finds a name for each kind a fighter asks for. The first broken
 * rule ends the load with an error; otherwise the loaded data is returned unchanged.
 */
#include "match/GameplayDatabaseLoader.h"

#include "match/GameplayDatabase.h"
#include "platform/content/DataCheck.h"

using platform::DataError;
using platform::Error;
using platform::Result;

Result<GameplayDatabaseData> LoadGameplayDatabase(const std::filesystem::path& file) {
    auto loaded = platform::LoadCheckedFile<GameplayDatabaseData>(file, nullptr);
    if (!loaded) return loaded;
    const std::string source = file.string();
    const auto& groups = loaded.Value().animationDatabase;
    // A fighter asks for all three kinds; the lookup takes the first group of a kind.
    if (auto r = platform::CheckUnique(
            groups, [](const AnimationDataGroup& g) { return g.type; }, source,
            "$.animationDatabase", "type");
        !r)
        return Error{r.ErrorMessage()};
    // Together with the uniqueness check above, this leaves exactly one group for each of the
    // three kinds.
    for (AnimationType type : {AnimationType::idle, AnimationType::energy, AnimationType::run}) {
        bool found = false;
        for (const auto& group : groups) found |= group.type == type;
        if (!found)
            return DataError(source, "$.animationDatabase",
                             "has no group of type " + std::to_string(static_cast<int>(type)) +
                                 " (0 idle, 1 energy, 2 run)");
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string path = "$.animationDatabase[" + std::to_string(i) + "]";
        const AnimationDataGroup& group = groups[i];
        // GetAnimation falls back to this name for a missing or unnamed variant, so an empty one
        // would leave it nothing to return.
        if (group.defaultHash.empty())
            return DataError(source, path + ".defaultHash", "is empty, must name an animation");
        // Ids need to differ only inside one group: id 1 may occur in both the idle and the run
        // group, but not twice in either.
        if (auto r = platform::CheckUnique(
                group.data, [](const AnimationData& d) { return d.id; }, source, path + ".data",
                "id");
            !r)
            return Error{r.ErrorMessage()};
    }
    return loaded;
}
