/*
 * Loads the races, the extra face images and the gameplay effects from data files, and registers
 * the templates for drawing outfits. Both steps are handed out as one ContentModule: Load fills
 * the shared GameContent, while Register does not read it. Load draws on the techniques, core and
 * fighters parts, so those must be set beforehand.
 */
#include "appearance/AppearanceContent.h"

#include "appearance/OutfitComponent.h"
#include "appearance/OutfitPoolingUI.h"
#include "appearance/SlotTemplates.h"
#include "core/CoreContent.h"
#include "fighters/FightersContent.h"
#include "platform/content/DataCheck.h"
#include "records/ColorObject.h"
#include "techniques/TechniquesContent.h"

using platform::Error;
using platform::Result;

namespace {

// The list sits under an elementData key, so the loader needs an object around it; Load moves the
// list out and drops the wrapper.
struct FacesetFile {
    std::vector<AdditionalFacesetData> elementData;

    template <class V>
    void Fields(V& v) {
        v("elementData", elementData);
    }
};

// The parts gather in a local object that reaches content only at the final Set, so a failing file
// returns its error and leaves no half-filled part behind.
Result<void> Load(GameContent& content) {
    AppearanceContent appearance;
    auto races = LoadRaceDatabase(content.dataDir / kRacesFile, content.assets.get(),
                                  content.Get<TechniquesContent>().techniqueSettings,
                                  content.Get<CoreContent>().colorDatabase.size(),
                                  content.Get<FightersContent>().comboDatabases,
                                  content.Get<TechniquesContent>().effects.effectDatabases);
    if (!races) return Error{races.ErrorMessage()};
    appearance.raceDatabase = std::move(races.Value());
    auto faces = platform::LoadCheckedFile<FacesetFile>(content.dataDir / kFacesetFile,
                                                        content.assets.get());
    if (!faces) return Error{faces.ErrorMessage()};
    appearance.facesetElements = std::move(faces.Value().elementData);
    auto fx = LoadGameplayFX(content.dataDir / kGameplayFXFile, content.assets.get(),
                             content.Get<CoreContent>().colorDatabase.size());
    if (!fx) return Error{fx.ErrorMessage()};
    appearance.gameplayFX = std::move(fx.Value());
    content.Set(std::move(appearance));
    return {};
}

Result<void> Register(const std::shared_ptr<const GameContent>&) {
    OutfitPooling::RegisterTemplates();
    SimpleOutfitComponentPooling::RegisterTemplate();
    OutfitPoolingUIManager::RegisterTemplate();
    RegisterSlotTemplates();
    return {};
}

}  // namespace

ContentModule AppearanceContentModule() {
    return {Load, Register, nullptr};
}
