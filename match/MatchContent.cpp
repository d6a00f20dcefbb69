#include "match/MatchContent.h"

#include "core/CoreContent.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerManager.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "techniques/EffectPooling.h"

namespace {

platform::Result<void> Register(const std::shared_ptr<const GameContent>&) {
    platform::SceneManager::RegisterScene(kArenaScene, [] {
        EnterSceneWithHub(true);
        platform::GameObject* registryObject = platform::GameObject::Create("Gameplay Components");
        auto* registry = registryObject->AddComponent<GameplayComponents>();
        registry->PlayerManager = registryObject->AddComponent<PlayerManager>();
        registry->Update = registryObject->AddComponent<ControllerUpdate>();
        platform::GameObject::Create("Effect Pooling")->AddComponent<EffectPooling>();
        registry->arenaConfig = platform::GameObject::Create("Gameplay Configuration")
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
