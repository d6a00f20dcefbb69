#include "world/MapController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "world/ItemInteractableHandler.h"

platform::Handle<MapController> MapController::instance;

void MapController::Awake() {
    instance = this;
}

void MapController::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void MapController::UneSpawn(ItemInteractableHandler* item) {
    if (!item) return;
    std::erase_if(items, [item](const platform::Handle<ItemInteractableHandler>& h) {
        return !h || h.Get() == item;
    });
    platform::GameObject::Destroy(item->gameObject);
}
