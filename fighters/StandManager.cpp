/*
 * Turns a companion id into a new, initialized stand. The record is looked up before anything is
 * instantiated, so an unknown id leaves no object behind. Failures are logged and give null, which
 * callers must handle.
 */
#include "fighters/StandManager.h"

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "fighters/StandController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

platform::EngineHandle<StandManager> StandManager::instance;

StandManager* StandManager::Instance() {
    // The scene is searched while the handle is empty; later calls reuse the object found.
    if (!instance) instance = platform::GameObject::FindObjectOfType<StandManager>();
    return instance.Get();
}

StandController* StandManager::RequestStand(int id) {
    StaticComponents* hub = StaticComponents::instance.Get();
    const Orvane* master = hub ? hub->Orvane() : nullptr;
    const HyperSoulCharacter* record = master ? master->GetHyperSoulCharacter(id) : nullptr;
    // The id comes from a peer or the stored settings: one no companion has makes no stand.
    if (!record) {
        platform::Log::Warning("stand: no companion has id ", id, "; no stand is called");
        return nullptr;
    }
    const platform::Template* source = platform::Resources::Load(standPrefab.name);
    platform::GameObject* object = source ? platform::GameObject::Instantiate(*source) : nullptr;
    StandController* stand = object ? object->GetComponent<StandController>() : nullptr;
    if (!stand) {
        platform::Log::Warning("stand: no template '", standPrefab.name, "'");
        // An instance without a StandController is of no use here and would otherwise stay in the
        // scene.
        if (object) platform::GameObject::Destroy(object);
        return nullptr;
    }
    stand->Initialize(*record);
    return stand;
}
