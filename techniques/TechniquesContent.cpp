#include "techniques/TechniquesContent.h"

namespace {

constexpr const char* kTechniqueSettingsFile = "technique_settings.json";
constexpr const char* kEffectsFile = "effects.json";

platform::Result<void> Load(GameContent& content) {
    auto techniques =
        LoadTechniqueSettings(content.dataDir / kTechniqueSettingsFile, content.assets.get());
    if (!techniques) return platform::Error{techniques.ErrorMessage()};
    auto effects = LoadEffects(content.dataDir / kEffectsFile, content.assets.get());
    if (!effects) return platform::Error{effects.ErrorMessage()};
    content.Set(TechniquesContent{std::move(techniques.Value()), std::move(effects.Value())});
    return {};
}

}  // namespace

ContentModule TechniquesContentModule() {
    return {Load, nullptr, nullptr};
}
