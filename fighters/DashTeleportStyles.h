#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Result.h"
#include "records/DashProperty.h"
#include "records/ItemEnums.h"
#include "records/TeleportProperty.h"

namespace platform {
class AssetManifest;
}

// dash_teleport_styles.json: the dash and teleport styles, and which of them each vocation's
// fighters use. The arena also looks the teleport styles up by id when another player's fighter
// vanishes.
struct DashTeleportStyles {
    struct Use {
        ::Vocation vocation = ::Vocation::None;
        std::shared_ptr<const DashProperty> dash;
        std::shared_ptr<const TeleportProperty> teleport;
    };
    std::vector<std::shared_ptr<const DashProperty>> dashProperties;
    std::vector<std::shared_ptr<const TeleportProperty>> teleportProperties;
    std::vector<Use> vocations;

    // The styles of that vocation, or none.
    const Use* For(::Vocation vocation) const;
};

// Reads and checks the file; the first problem names the file and the JSON path.
platform::Result<DashTeleportStyles> LoadDashTeleportStyles(const std::filesystem::path& file,
                                                            const platform::AssetManifest* assets);
