#include "match/GameplayComponents.h"

platform::Handle<GameplayComponents> GameplayComponents::instance;

void GameplayComponents::Awake() {
    instance = this;
}
