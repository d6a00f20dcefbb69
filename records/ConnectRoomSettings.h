#pragma once

// The room rules of one map at a room entry point (the lobby's "Rooms", a room hotspot).
struct ConnectRoomSettings {
    // The map is listed only when the player owns `requiredItemId`.
    bool requireItem = false;
    // An item the player must own to join a room of this map (-1: none).
    int requiredItemToConnectRoom = -1;
    // The map the arena must show to join a room of this map (-1: any). Outside the arena no map
    // is shown, so an entry point of the menu keeps -1.
    int requiredCurrentDimension = -1;
    // Rooms of this map may be created here.
    bool canCreateRoom = true;
    int requiredItemId = 0;
    int mapId = 0;

    template <class V>
    void Fields(V& v) {
        v("requireItem", requireItem);
        v("requiredItemToConnectRoom", requiredItemToConnectRoom);
        v("requiredCurrentDimension", requiredCurrentDimension);
        v("canCreateRoom", canCreateRoom);
        v("requiredItemId", requiredItemId);
        v("mapId", mapId);
    }
};
