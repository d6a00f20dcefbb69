#include "match/MatchContent.h"

#include "core/CoreContent.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/MatchTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniquesContent.h"

namespace {

platform::Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    platform::SceneManager::RegisterScene(kArenaScene, [content] {
        EnterSceneWithHub(true);
        platform::GameObject::Create("Gameplay Configuration")
            ->AddComponent<GameplayConfiguration>();
        platform::GameObject::Create("Gameplay Manager")->AddComponent<GameplayManager>();
        platform::GameObject::Create("Effect Pooling")
            ->AddComponent<EffectPooling>()
            ->effectDatabase = content->Get<TechniquesContent>().effects.effectDatabase;
    });
    MatchTemplates::Register();
    return {};
}

}  // namespace

ContentModule MatchContentModule() {
    return {nullptr, Register, nullptr};
}
