#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Result.h"

namespace platform {
class AssetManifest;
}
struct TeleportProperty;
struct VocationProperty;

// vocations.json: the vocations, in authored order, and the teleport styles they use (the arena
// looks the styles up by id when another player's fighter vanishes).
struct VocationData {
    std::vector<std::shared_ptr<const VocationProperty>> vocations;
    std::vector<std::shared_ptr<const TeleportProperty>> teleportProperties;
};

// Reads and checks vocations.json; the first problem names the file and the JSON path.
platform::Result<VocationData> LoadVocations(const std::filesystem::path& file,
                                             const platform::AssetManifest* assets);
