#include "match/GameplayHUD.h"

platform::Handle<GameplayHUD> GameplayHUD::instance;

void GameplayHUD::Awake() {
    instance = this;
}
