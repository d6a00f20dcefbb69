#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Result.h"
#include "techniques/EffectDatabase.h"
#include "techniques/EffectPooling.h"
#include "techniques/FXPooling.h"
struct EffectData;

namespace platform {
class AssetManifest;
}

// effects.json: the arena effect pool's records by kind, the races' effect art by asset name,
// and the colours of the floating combat texts.
struct EffectsData {
    std::vector<EffectData> effectDatabase;
    std::map<std::string, EffectDatabase> effectDatabases;
    FloatingTextColors floatingTexts;

    template <class V>
    void Fields(V& v) {
        v("effectDatabase", effectDatabase);
        v("effectDatabases", effectDatabases);
        v("floatingTexts", floatingTexts);
    }
};

// Reads and checks effects.json; the first problem names the file and the JSON path.
platform::Result<EffectsData> LoadEffects(const std::filesystem::path& file,
                                          const platform::AssetManifest* assets);
