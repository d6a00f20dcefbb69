/*
 * Loads the configuration through the platform's checked file loader; the record headers are
 * included because instantiating it for Orvane needs their complete types.
 */
#include "core/OrvaneLoader.h"

#include "core/Orvane.h"
#include "platform/content/DataCheck.h"
#include "records/ComboProperty.h"
#include "records/HyperSoulCharacter.h"
#include "records/LocalTechniqueData.h"
#include "records/Theme.h"
#include "records/UserTechnique.h"

platform::Result<Orvane> LoadOrvane(const std::filesystem::path& file,
                                    const platform::AssetManifest* assets) {
    return platform::LoadCheckedFile<Orvane>(file, assets);
}
