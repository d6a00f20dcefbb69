#include "game/Content.h"

#include <vector>

#include "appearance/AppearanceContent.h"
#include "core/CoreContent.h"
#include "economy/EconomyContent.h"
#include "fighters/FightersContent.h"
#include "game/EngineContent.h"
#include "match/MatchContent.h"
#include "platform/content/AssetManifest.h"
#include "social/SocialContent.h"
#include "techniques/TechniquesContent.h"
#include "ui/UiContent.h"
#include "world/WorldContent.h"

using platform::Error;
using platform::Result;

namespace {

constexpr const char* kAssetsFile = "assets.json";

// A module may read the parts of the modules before it. Scenes take build indices in the order
// they are registered, so core (Start, Main) comes before match (Multiplayer). The races name the
// fighters' melee databases, so fighters come before appearance.
const std::vector<ContentModule>& Modules() {
    static const std::vector<ContentModule> modules = {
        EngineContentModule(),   CoreContentModule(),       TechniquesContentModule(),
        FightersContentModule(), AppearanceContentModule(), WorldContentModule(),
        EconomyContentModule(),  SocialContentModule(),     UiContentModule(),
        MatchContentModule(),
    };
    return modules;
}

}  // namespace

Result<std::shared_ptr<const GameContent>> LoadGameContent(const std::filesystem::path& dataDir) {
    auto content = std::make_shared<GameContent>();
    content->dataDir = dataDir;
    auto assets = platform::AssetManifest::Load(dataDir / kAssetsFile);
    if (!assets) return Error{assets.ErrorMessage()};
    content->assets = std::make_shared<const platform::AssetManifest>(std::move(assets.Value()));
    for (const ContentModule& module : Modules())
        if (module.load)
            if (auto loaded = module.load(*content); !loaded) return Error{loaded.ErrorMessage()};
    return std::shared_ptr<const GameContent>(std::move(content));
}

Result<void> RegisterGameContent(std::shared_ptr<const GameContent> content) {
    for (const ContentModule& module : Modules())
        if (module.registerContent)
            if (auto registered = module.registerContent(content); !registered) return registered;
    for (const ContentModule& module : Modules())
        if (module.check)
            if (auto checked = module.check(*content); !checked) return checked;
    return {};
}
