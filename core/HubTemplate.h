#pragma once

#include <filesystem>

#include "platform/engine/Result.h"

namespace platform {
class GameObject;
}
struct CoreContent;

inline constexpr const char* kHubFile = "static_components.json";

// static_components.json: the version, the palette and the configured values of the hub's parts,
// checked against the parts themselves.
platform::Result<void> LoadHubFile(const std::filesystem::path& file, CoreContent& content);

// The hub's object tree: its parts, configured from the data, and its sound sources.
void BuildHub(platform::GameObject& root, const CoreContent& content);
