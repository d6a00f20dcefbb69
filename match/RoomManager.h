#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/RoomProps.h"
#include "match/TemplateRoom.h"
#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "records/ConnectRoomSettings.h"
#include "records/Map.h"
#include "records/UserTechnique.h"

class CreateRoom;
struct FlexibleInputSettings;

// The room browser: the rooms of one search type on the maps the player may enter, the checks of
// the player's right to enter the chosen one (the mode's level, the arena's current map, an item),
// the room's password, and the join; and the way to room creation. Every notice it shows closes
// back to the list.
class RoomManager : public platform::Behaviour {
public:
    // Beginners rooms are for accounts up to this level.
    static constexpr int kBeginnersLevel = 25;
    // What the server's "Error" text means when the client never asked it.
    static constexpr const char* kNotConnected = "#01";
    // A room password's length in the input, in characters.
    static constexpr int kPasswordMin = 3;
    static constexpr int kPasswordMax = 12;

    bool showAdsBeforeJoinRoom = false;
    std::vector<RoomProps> roomData;
    platform::Handle<::CreateRoom> _createRoom;
    ::Map mapReference;
    std::vector<int> mapsToBeFiltered;
    std::vector<ConnectRoomSettings> activeMaps;
    float targetWidth = 300;
    float targetHeight = 300;
    platform::Vector2 screenOffset{};
    platform::Sprite blueButtonSprite;

    // The adverts around the join.
    platform::Seam<void()> showBottomBanner{"RoomManager.showBottomBanner"};
    platform::Seam<void()> hideBanner{"RoomManager.hideBanner"};
    platform::Seam<void(std::function<void()> onFinish)> requestInterstitial{
        "RoomManager.requestInterstitial"};

    // Opens the browser with the room rules of the entry point.
    void GetRoomData(const std::string& searchType, const std::vector<ConnectRoomSettings>& data);
    void RequestRoomList(const std::string& searchType);
    void RequestSearchRoom(const std::string& type);
    void RequestCreateRoom();
    // The list of the last answer, again.
    void CreateWindow();
    // A row clicked: the checks, then the password or the join.
    void OnSelectElement(const RoomObject& props, int placement);
    void OnInputRoomPassword(const std::string& password, const FlexibleInputSettings& inputData,
                             const RoomObject& props, int placement);
    // Joins the room of that row with the password typed ("" for a room without one).
    void ConnectToRoom(int placement, const std::string& password = "");
    void OnConnectFail(const std::string& error);
    // The rules of that map at this entry point, or none.
    const ConnectRoomSettings* GetRoomSettings(int mapId) const;
    void Generic(float time, std::function<void()> callback);

    // The rows of the last list: the rooms whose map this client has, in the server's order.
    const std::vector<RoomObject>& Rows() const { return rows_; }
    // The browser is waiting for the server (a list or a join).
    bool Waiting() const { return waiting_; }

private:
    void OnRequestRoomData(const std::string& data);
    // A notice of the checks; closing it shows the list again.
    void Refuse(const std::string& message);
    void SendJoin(int roomId, const std::string& password);

    std::vector<RoomObject> rows_;
    bool waiting_ = false;
};
