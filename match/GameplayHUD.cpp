#include "match/GameplayHUD.h"

platform::EngineHandle<GameplayHUD> GameplayHUD::instance;

void GameplayHUD::Awake() {
    instance = this;
}
