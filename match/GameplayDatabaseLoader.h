#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/Result.h"

struct AnimationDataGroup;

// The arena's authored tables (data/gameplay_database.json).
struct GameplayDatabaseData {
    std::vector<AnimationDataGroup> animationDatabase;

    template <class V>
    void Fields(V& v) {
        v("animationDatabase", animationDatabase);
    }
};

// Beyond the JSON types: one group for each animation type (idle, energy, run), each with a
// default name; variant ids unique within their group (a variant without a name plays the
// default).
platform::Result<GameplayDatabaseData> LoadGameplayDatabase(const std::filesystem::path& file);
