#include "fighters/FightersContent.h"

#include "appearance/AppearanceContent.h"
#include "appearance/RaceCatalogue.h"
#include "core/CoreContent.h"
#include "fighters/FighterMovementLoader.h"
#include "platform/content/Json.h"
#include "platform/content/ShownText.h"

namespace {

constexpr const char* kFighterMovementFile = "fighter_movement.json";
constexpr const char* kCombosFile = "combos.json";

platform::Result<void> Load(GameContent& content) {
    auto movement = LoadFighterMovement(content.dataDir / kFighterMovementFile,
                                        content.Get<CoreContent>().characterAttributes);
    if (!movement) return platform::Error{movement.ErrorMessage()};
    const auto file = content.dataDir / kCombosFile;
    auto combos = LoadComboDatabases(file, content.assets.get());
    if (!combos) return platform::Error{combos.ErrorMessage()};
    const auto& races = content.Get<AppearanceContent>().raceDatabase;
    for (size_t i = 0; i < races.size(); ++i) {
        const std::string& name = races[i]->meleeDatabase;
        if (!name.empty() && !combos.Value().count(name))
            return platform::DataError(
                (content.dataDir / kRacesFile).string(),
                "$[" + std::to_string(i) + "].meleeDatabase",
                "'" + platform::ShownText(name) + "' names no database of " + file.string());
    }
    content.Set(FightersContent{std::move(movement.Value()), std::move(combos.Value())});
    return {};
}

}  // namespace

ContentModule FightersContentModule() {
    return {Load, nullptr, nullptr};
}
