#include "match/GameplayComponents.h"

platform::EngineHandle<GameplayComponents> GameplayComponents::instance;

void GameplayComponents::Awake() {
    instance = this;
}
