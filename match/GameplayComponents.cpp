#include "match/GameplayComponents.h"

#include "platform/engine/GameObject.h"

platform::EngineHandle<GameplayComponents> GameplayComponents::instance;

void GameplayComponents::Awake() {
    instance = this;
}

void GameplayComponents::EnableAuraSound(bool on) {
    if (platform::GameObject* sound = auraSound.Get()) sound->SetActive(on);
}
