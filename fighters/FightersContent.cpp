/*
 * Loads the fighters' three data files in turn and stores them in the game content as one part.
 * The first file that fails ends the load with its own message.
 */
#include "fighters/FightersContent.h"

#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "fighters/FighterMovementLoader.h"

namespace {

constexpr const char* kFighterMovementFile = "fighter_movement.json";
constexpr const char* kCombosFile = "combos.json";
constexpr const char* kStylesFile = "dash_teleport_styles.json";

platform::Result<void> Load(GameContent& content) {
    // Reads the races from the core content, so the core's part must be set before this runs.
    auto movement = LoadFighterMovement(content.dataDir / kFighterMovementFile,
                                        content.Get<CoreContent>().characterAttributes);
    if (!movement) return platform::Error{movement.ErrorMessage()};
    auto combos = LoadComboDatabases(content.dataDir / kCombosFile, content.assets.get());
    if (!combos) return platform::Error{combos.ErrorMessage()};
    auto styles = LoadDashTeleportStyles(content.dataDir / kStylesFile, content.assets.get());
    if (!styles) return platform::Error{styles.ErrorMessage()};
    // Reached only when all three files have loaded, so a failed load stores no partial part.
    content.Set(FightersContent{std::move(movement.Value()), std::move(combos.Value()),
                                std::move(styles.Value())});
    return {};
}

}  // namespace

ContentModule FightersContentModule() {
    return {Load, nullptr, nullptr};
}
