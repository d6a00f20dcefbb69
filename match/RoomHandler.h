#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "records/ConnectRoomSettings.h"

// The room rules of an entry point to the room browser, one per map it offers: on the lobby
// window and on room hotspots.
class RoomHandler : public platform::Behaviour {
public:
    bool ignoreLocalData = false;
    std::vector<ConnectRoomSettings> data;

    bool IgnoreLocalData() const { return ignoreLocalData; }
    const std::vector<ConnectRoomSettings>& MapData() const { return data; }

    // Whether the player may see rooms of that map here: no item asked for, or the item owned.
    static bool PassesItemFilter(const ConnectRoomSettings& settings);
    // The map ids that pass the item filter, in order.
    std::vector<int> GetData() const;
};
