#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Result.h"

namespace platform {
class AssetManifest;
}
struct VocationProperty;

// vocations.json: the vocations, in authored order.
struct VocationData {
    std::vector<std::shared_ptr<const VocationProperty>> vocations;
};

// Reads and checks vocations.json; the first problem names the file and the JSON path.
platform::Result<VocationData> LoadVocations(const std::filesystem::path& file,
                                             const platform::AssetManifest* assets);
