#include "match/MatchContent.h"

#include "core/CoreContent.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

platform::Result<void> Register(const std::shared_ptr<const GameContent>&) {
    platform::SceneManager::RegisterScene(kArenaScene, [] {
        EnterSceneWithHub(true);
        platform::GameObject::Create("Gameplay Configuration")
            ->AddComponent<GameplayConfiguration>();
        platform::GameObject::Create("Gameplay Manager")->AddComponent<GameplayManager>();
    });
    MatchTemplates::Register();
    return {};
}

}  // namespace

ContentModule MatchContentModule() {
    return {nullptr, Register, nullptr};
}
