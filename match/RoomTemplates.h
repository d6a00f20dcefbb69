#pragma once

#include <memory>
#include <string>

#include "platform/engine/Result.h"

class GameContent;
struct MapList;
struct RoomScreens;

// The room screens in the shipped menu: the rows "Template Room" (room browser) and "Template
// Map" (map picker), and the lobby window's "Rooms", which opens the browser with the lobby's room
// rules. The browser, the creation form and the map picker sit on the lobby window.
void RegisterRoomTemplates(const std::shared_ptr<const GameContent>& content);

// The browser with its creation form and map picker on a new object under `parent` (the lobby
// window, the arena); the browser is returned.
class RoomManager;
namespace platform {
class Transform;
}
RoomManager* AddRoomScreens(platform::Transform& parent, const RoomScreens& screens);

// The map catalogue and the room rules agree: every map has a variant, ids are unique, a room
// holds at least two players, and the rules name maps of the catalogue. The error names the
// file and the JSON path.
platform::Result<void> CheckRoomData(const MapList& maps, const RoomScreens& screens,
                                     const std::string& orvaneFile, const std::string& roomsFile);
