/*
 * Publishes the arena's database at Awake and answers lookups by searching its tables in order, so
 * the first match wins.
 */
#include "match/GameplayDatabase.h"

#include "platform/engine/Log.h"
#include "records/TeleportProperty.h"

platform::EngineHandle<GameplayDatabase> GameplayDatabase::instance;

std::string GameplayDatabase::GetAnimation(int type, int id) const {
    for (const auto& group : animationDatabase) {
        if (static_cast<int>(group.type) != type) continue;
        // An unnamed variant is passed over like a missing one: if variant 3 has an empty hash,
        // asking for 3 returns the group's defaultHash.
        for (const auto& variant : group.data)
            if (variant.id == id && !variant.hash.empty()) return variant.hash;
        return group.defaultHash;
    }
    platform::Log::Error("the arena has no animation group of type ", type);
    return {};
}

void GameplayDatabase::Awake() {
    instance = this;
}

const TeleportProperty* GameplayDatabase::GetTeleportProperty(int id) const {
    for (const auto& style : teleportPropertyDatabase)
        if (style && style->id == id) return style.get();
    return nullptr;
}
