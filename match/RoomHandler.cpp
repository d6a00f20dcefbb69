/*
 * Filters an entry point's maps by the local player's inventory: without a hub or inventory, a map
 * that asks for an item fails, while one that asks for none passes.
 */
#include "match/RoomHandler.h"

#include "core/StaticComponents.h"
#include "core/UserInventory.h"

bool RoomHandler::PassesItemFilter(const ConnectRoomSettings& settings) {
    if (!settings.requireItem) return true;
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserInventory* inventory = hub ? hub->UserInventory() : nullptr;
    return inventory && inventory->GetItem(settings.requiredItemId);
}

std::vector<int> RoomHandler::GetData() const {
    std::vector<int> maps;
    for (const ConnectRoomSettings& settings : data)
        if (PassesItemFilter(settings)) maps.push_back(settings.mapId);
    return maps;
}
