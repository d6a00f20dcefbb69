#include "appearance/AppearanceContent.h"

#include "core/CoreContent.h"
#include "fighters/FightersContent.h"
#include "records/ColorObject.h"
#include "techniques/TechniquesContent.h"

using platform::Error;
using platform::Result;

namespace {

Result<void> Load(GameContent& content) {
    AppearanceContent appearance;
    auto races = LoadRaceDatabase(content.dataDir / kRacesFile, content.assets.get(),
                                  content.Get<TechniquesContent>().techniqueSettings,
                                  content.Get<CoreContent>().colorDatabase.size(),
                                  content.Get<FightersContent>().comboDatabases);
    if (!races) return Error{races.ErrorMessage()};
    appearance.raceDatabase = std::move(races.Value());
    content.Set(std::move(appearance));
    return {};
}

}  // namespace

ContentModule AppearanceContentModule() {
    return {Load, nullptr, nullptr};
}
