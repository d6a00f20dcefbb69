#include "fighters/FightersContent.h"

#include "core/CoreContent.h"
#include "fighters/FighterMovementLoader.h"

namespace {

constexpr const char* kFighterMovementFile = "fighter_movement.json";

platform::Result<void> Load(GameContent& content) {
    auto movement = LoadFighterMovement(content.dataDir / kFighterMovementFile,
                                        content.Get<CoreContent>().characterAttributes);
    if (!movement) return platform::Error{movement.ErrorMessage()};
    content.Set(FightersContent{std::move(movement.Value())});
    return {};
}

}  // namespace

ContentModule FightersContentModule() {
    return {Load, nullptr, nullptr};
}
