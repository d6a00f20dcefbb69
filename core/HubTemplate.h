#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Result.h"

namespace platform {
class GameObject;
}
struct CoreContent;
struct RaceObject;

inline constexpr const char* kHubFile = "static_components.json";

// static_components.json: the version, the palette and the configured values of the hub's parts,
// checked against the parts themselves.
platform::Result<void> LoadHubFile(const std::filesystem::path& file, CoreContent& content);

// The hub's object tree: its parts, configured from the data, and its sound sources. The races
// are the appearance subsystem's, handed to the hub's game settings.
void BuildHub(platform::GameObject& root, const CoreContent& content,
              const std::vector<std::shared_ptr<const RaceObject>>& races);

// A scene's registry of its web services (the login service), configured from the same file.
void BuildApiComponents(platform::GameObject& root, const CoreContent& content);
