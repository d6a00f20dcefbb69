#pragma once

#include <filesystem>

#include "platform/engine/Result.h"

class Orvane;

namespace platform {
class AssetManifest;
}

inline constexpr const char* kOrvaneFile = "orvane.json";

// orvane.json: the game's configuration. Without a manifest asset names are not checked.
platform::Result<Orvane> LoadOrvane(const std::filesystem::path& file,
                                    const platform::AssetManifest* assets);
