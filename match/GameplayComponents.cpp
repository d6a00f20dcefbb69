/*
 * Publishes the arena's registry at Awake, empties the DelegateHandler when the registry is
 * disabled, and switches the looping aura sound.
 */
#include "match/GameplayComponents.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Audio.h"
#include "world/DelegateHandler.h"

platform::EngineHandle<GameplayComponents> GameplayComponents::instance;

void GameplayComponents::Awake() {
    instance = this;
}

void GameplayComponents::OnDisable() {
    DelegateHandler::Clear();
}

void GameplayComponents::EnableAuraSound(bool on) {
    platform::GameObject* sound = auraSound.Get();
    if (!sound) return;
    // An effect: it plays at the effects' volume.
    StaticComponents* hub = StaticComponents::instance.Get();
    // The volume is read afresh at each call, so a changed setting applies from the next one.
    // Without a source, hub or sound manager it stays as it was.
    if (auto* source = sound->GetComponent<platform::AudioSource>();
        source && hub && hub->soundManager)
        source->volume = hub->soundManager->FxVolume;
    sound->SetActive(on);
}
