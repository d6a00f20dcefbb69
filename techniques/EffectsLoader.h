#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Result.h"
#include "techniques/EffectDatabase.h"

struct EffectData;

namespace platform {
class AssetManifest;
}

// effects.json: the arena effect pool's records by kind, and the races' effect art by asset name.
struct EffectsData {
    std::vector<EffectData> effectDatabase;
    std::map<std::string, EffectDatabase> effectDatabases;

    template <class V>
    void Fields(V& v) {
        v("effectDatabase", effectDatabase);
        v("effectDatabases", effectDatabases);
    }
};

// Reads and checks effects.json; the first problem names the file and the JSON path.
platform::Result<EffectsData> LoadEffects(const std::filesystem::path& file,
                                          const platform::AssetManifest* assets);
