#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Object.h"
#include "records/Map.h"
#include "records/MatchEnums.h"
#include "records/UserTechnique.h"
#include "ui/PooledScrollRect.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

// One row of the room browser. The room's password never comes this far: only whether it asks
// for one.
struct RoomObject {
    platform::Sprite mapIcon;
    int maxPlayer = 0;
    int currentPlayer = 0;
    std::string roomName;
    bool isTeamMode = false;
    std::string mapName;
    int roomId = 0;
    std::string modeTittle;
    bool hasPassword = false;
    ::Map map;
    GameMode gameMode = GameMode::None;

    const platform::Sprite& MapIcon() const { return mapIcon; }
    int MaxPlayer() const { return maxPlayer; }
    int CurrentPlayer() const { return currentPlayer; }
    const std::string& RoomName() const { return roomName; }
    bool IsTeamMode() const { return isTeamMode; }
    const std::string& MapName() const { return mapName; }
    int RoomId() const { return roomId; }
    const std::string& ModeTittle() const { return modeTittle; }
    bool HasPassword() const { return hasPassword; }
    const ::Map& RoomMap() const { return map; }
    GameMode Mode() const { return gameMode; }
};

// A row of the room browser: the map's picture, the room's name and id, the map and the mode, the
// players, and a lock on a room that asks for a password. Its template binds the row's button to
// OnClick.
class TemplateRoom : public PooledScrollRectElement<RoomObject> {
public:
    static constexpr const char* kTemplateName = "Template Room";
    // The mode's colour: Unlimited rooms stand out.
    static constexpr const char* kUnlimitedColor = "#D900D9";
    static constexpr const char* kModeColor = "#EABF37";

    platform::Handle<platform::Image> map_image;
    platform::Handle<platform::Text> name_text;
    platform::Handle<platform::Text> mode_text;
    platform::Handle<platform::Text> count_text;
    platform::Handle<platform::GameObject> lock;
    platform::Handle<platform::Button> button;
    RoomObject data;
    ClickAction onClickEvent;
    int placement = 0;

    // The texts of a row, as shown (the room's name is a player's and shows as written).
    static std::string NameText(const RoomObject& room);
    static std::string ModeText(const RoomObject& room);
    static std::string CountText(const RoomObject& room);

    void Setup(int placement_, const std::vector<RoomObject>& allData) override;
    void SetupEvents(const ClickAction& onClick) override { onClickEvent = onClick; }
    void SetInteractable(bool value) override;
    void OnClick();
};

class TemplateRoomManager : public PooledScrollRect<RoomObject, TemplateRoom> {
public:
    void Insert(const RoomObject& item, int index) override;
    void OnForceBottom() override;
};
