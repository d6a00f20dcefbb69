#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class ItemInteractableHandler;

// The current map: what the fighters ask of it. Tiles, spawning and the rest come with the map.
class MapController : public platform::Behaviour {
public:
    // The map of the walkable lobby is a hunt area.
    bool huntArea = false;
    // The collectables on the map.
    std::vector<platform::Handle<ItemInteractableHandler>> items;

    // The map now; none outside a map.
    static platform::Handle<MapController> instance;

    // Takes the collectable off the map's list and destroys it.
    void UneSpawn(ItemInteractableHandler* item);

protected:
    void Awake() override;
    void OnDestroy() override;
};
