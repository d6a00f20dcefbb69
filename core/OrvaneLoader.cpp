#include "core/OrvaneLoader.h"

#include "platform/content/DataCheck.h"

platform::Result<Orvane> LoadOrvane(const std::filesystem::path& file,
                                    const platform::AssetManifest* assets) {
    return platform::LoadCheckedFile<Orvane>(file, assets);
}
