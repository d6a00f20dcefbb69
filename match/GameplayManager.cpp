#include "match/GameplayManager.h"

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/content/Json.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace {
platform::EngineHandle<GameplayManager> gInstance;
}

GameplayManager* GameplayManager::Instance() {
    if (!gInstance) gInstance = platform::GameObject::FindObjectOfType<GameplayManager>();
    return gInstance.Get();
}

void GameplayManager::ConfigureItemInventory(const std::string& data) {
    itemInventory.clear();
    if (data.empty()) return;
    auto items =
        platform::FromJsonText<std::vector<APIItemInventory>>(data, "the match's item list");
    if (!items) {
        platform::Log::Error(items.ErrorMessage());
        return;
    }
    itemInventory = std::move(items.Value());
}

void GameplayManager::RequestLoadMainScene() {
    StartWait(0.2, [] {
        StaticComponents* hub = StaticComponents::instance.Get();
        if (!hub || !hub->Orvane()) return;
        platform::SceneManager::LoadScene(hub->Orvane()->SceneSettings().MainScene());
    });
}
