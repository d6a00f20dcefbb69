/*
 * Loads the manifest and does its name lookup, an exact, case-sensitive linear search.
 */
#include "platform/content/DataCheck.h"

#include <algorithm>

namespace platform {

Result<AssetManifest> AssetManifest::Load(const std::filesystem::path& file) {
    auto json = LoadJsonFile(file);
    if (!json) return Error{json.ErrorMessage()};
    auto manifest = FromJson<AssetManifest>(json.Value(), file.string(), UnknownKeys::Refuse);
    if (!manifest) return manifest;
    // Parse errors carry the full path; later errors about missing assets name just the file.
    manifest.Value().source = file.filename().string();
    return manifest;
}

bool AssetManifest::Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace platform
