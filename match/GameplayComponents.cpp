#include "match/GameplayComponents.h"

#include "platform/engine/GameObject.h"
#include "world/DelegateHandler.h"

platform::EngineHandle<GameplayComponents> GameplayComponents::instance;

void GameplayComponents::Awake() {
    instance = this;
}

void GameplayComponents::OnDisable() {
    DelegateHandler::Clear();
}

void GameplayComponents::EnableAuraSound(bool on) {
    if (platform::GameObject* sound = auraSound.Get()) sound->SetActive(on);
}
