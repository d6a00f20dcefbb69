/*
 * Creates and keeps the single service hub and answers lookups in its lists. The hub comes from
 * its template on first access or from a scene; either way Awake registers the first one and
 * removes later ones. Start then makes it outlast scene changes and sets up the sound and the
 * adverts.
 */
#include "core/StaticComponents.h"

#include "core/SoundManager.h"
#include "economy/AdsHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "records/BaseCharacter.h"
#include "records/ColorObject.h"
#include "records/LocalTechniqueData.h"

using platform::GameObject;
using platform::Log;

platform::EngineHandle<StaticComponents> StaticComponents::instance;

StaticComponents* StaticComponents::Instance() {
    if (!instance) {
        const platform::Template* source = platform::Resources::Load(kTemplateName);
        // A missing template leaves the cache empty, so each later call tries again and logs
        // again.
        if (!source) {
            Log::Error("template '", kTemplateName, "' is missing; the service hub cannot be made");
            return nullptr;
        }
        GameObject* object = GameObject::Instantiate(*source, platform::Vector3{}, 0);
        object->SetName(kTemplateName);
        instance = object->GetComponent<StaticComponents>();
    }
    return instance.Get();
}

void StaticComponents::Awake() {
    // A later hub (one placed in a scene, say) gives way to the first.
    if (instance && instance.Get() != this) {
        Log::Info("a second service hub was removed at its creation");
        GameObject::Destroy(gameObject);
        // Returning here leaves the cache pointing at the first hub while this one is destroyed.
        return;
    }
    instance = this;
    Log::Info("service hub created (version ", version, ")");
}

void StaticComponents::Start() {
    GameObject::DontDestroyOnLoad(gameObject);
    platform::Application::SetTargetFrameRate(60);
    Log::Info("frame rate set to ", platform::Application::TargetFrameRate());
    if (soundManager) soundManager->Init();
    if (AdsHandler) AdsHandler->Initialize();
}

// The result points into characterList, so it is valid only until that list is changed. An unknown
// id is not logged, unlike a bad position in GetColor.
const Character* StaticComponents::GetCharacterById(int id) const {
    for (const auto& character : characterList)
        if (character.characterId == id) return &character;
    return nullptr;
}

const ColorObject* StaticComponents::GetColor(int index) const {
    // The negative test comes first; for a palette of 8, positions 0 to 7 pass, and -1 and 8 are
    // logged.
    if (index < 0 || index >= static_cast<int>(colorDatabase.size())) {
        Log::Error("GetColor: position ", index, " is outside the palette of ",
                   colorDatabase.size(), " colours");
        return nullptr;
    }
    return &colorDatabase[index];
}

void StaticComponents::RequestCooldown(float time, std::function<void()> onFinishCooldown) {
    // The wait runs on the hub itself and owns the callback, so the caller need not keep it.
    StartWait(time, [callback = std::move(onFinishCooldown)] {
        if (callback) callback();
    });
}
