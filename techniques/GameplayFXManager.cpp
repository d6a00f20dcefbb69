/*
 * Publishes the manager through a static handle at start.
 */
#include "techniques/GameplayFXManager.h"

#include "appearance/OutfitDatabase.h"

platform::EngineHandle<GameplayFXManager> GameplayFXManager::instance;

const OutfitData* GameplayFXManager::GetSpark(int level) const {
    // Level 1 reads spark[0]; with three sparks, levels 0 and 4 give null.
    if (level < 1 || level > static_cast<int>(spark.size())) return nullptr;
    return spark[static_cast<size_t>(level - 1)].get();
}

void GameplayFXManager::Start() {
    instance = this;
}
