#include "techniques/TechniquesContent.h"

namespace {

constexpr const char* kTechniqueSettingsFile = "technique_settings.json";

platform::Result<void> Load(GameContent& content) {
    auto techniques =
        LoadTechniqueSettings(content.dataDir / kTechniqueSettingsFile, content.assets.get());
    if (!techniques) return platform::Error{techniques.ErrorMessage()};
    content.Set(TechniquesContent{std::move(techniques.Value())});
    return {};
}

}  // namespace

ContentModule TechniquesContentModule() {
    return {Load, nullptr, nullptr};
}
