/*
 * Bundles the loading and registration steps of the techniques content into one module. Load reads
 * the two data files and stores them together, while Register ties template names to the functions
 * that build shots and helper figures.
 */
#include "techniques/TechniquesContent.h"

#include "core/GameContent.h"
#include "platform/engine/Resources.h"
#include "records/EffectProperty.h"
#include "techniques/CharacterHelper.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniquePooling.h"

namespace {

constexpr const char* kTechniqueSettingsFile = "technique_settings.json";
constexpr const char* kEffectsFile = "effects.json";

platform::Result<void> Load(GameContent& content) {
    auto techniques =
        LoadTechniqueSettings(content.dataDir / kTechniqueSettingsFile, content.assets.get());
    if (!techniques) return platform::Error{techniques.ErrorMessage()};
    auto effects = LoadEffects(content.dataDir / kEffectsFile, content.assets.get());
    if (!effects) return platform::Error{effects.ErrorMessage()};
    // Reached only when both files have loaded, so a failure in either leaves the content without
    // this part.
    content.Set(TechniquesContent{std::move(techniques.Value()), std::move(effects.Value())});
    return {};
}

platform::Result<void> Register(const std::shared_ptr<const GameContent>& /*content*/) {
    // Each kind gets a builder made for its own type, registered under its template name.
    for (const SpecialObjectData& kind : TechniquePooling::DefaultTemplates())
        platform::Resources::Register(kind.specialObject, TechniquePooling::ShotBuilder(kind.type));
    platform::Resources::Register(CharacterHelperPooling::kTemplate,
                                  CharacterHelperPooling::BuildFigure);
    return {};
}

}  // namespace

ContentModule TechniquesContentModule() {
    return {Load, Register, nullptr};
}
