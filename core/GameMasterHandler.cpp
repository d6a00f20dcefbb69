/*
 * Finds the scene's tag table through a cached handle and searches it by privilege.
 */
#include "core/GameMasterHandler.h"

#include "platform/engine/GameObject.h"

platform::EngineHandle<GameMasterHandler> GameMasterHandler::instance;

GameMasterHandler* GameMasterHandler::Instance() {
    // A failed search leaves the handle empty, so the next call searches again.
    if (!instance) instance = platform::GameObject::FindObjectOfType<GameMasterHandler>();
    return instance.Get();
}

const PrivilegiesData* GameMasterHandler::Get(int privilege) const {
    for (const auto& entry : tags)
        if (entry.privilege == privilege) return &entry;
    return nullptr;
}
