#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/CreateRoomData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "records/UserTechnique.h"

class FlexibleMode;
class FlexibleNumeral;
class MapSelection;
struct FlexibleButtonData;
struct FlexibleInputSettings;
template <class T>
struct Ref;

// The room creation form: a map (and variant) from the map picker, then the room's name, an
// optional password, the player count, the direct-transformation and gadget options and the game
// mode; "CreateRoom" asks the game server for the room, which then puts the player into it.
class CreateRoom : public platform::Behaviour {
public:
    // The form's rule for names and passwords, in characters.
    static constexpr int kNameMin = 4;
    static constexpr int kNameMax = 12;
    static constexpr int kPasswordMin = 3;
    static constexpr int kPasswordMax = 10;
    // The fewest players a room is made for.
    static constexpr int kFewestPlayers = 2;
    // Beginners rooms are for accounts up to this level.
    static constexpr int kBeginnersLevel = 25;

    bool showAdsBeforeCreateRoom = false;
    platform::Handle<MapSelection> _mapSelection;
    int userCount = 20;
    int maxUserCount = 20;
    std::shared_ptr<FlexibleButtonData> createRoomButton;
    CreateRoomData roomData;
    std::function<void()> onClose;
    platform::Handle<FlexibleNumeral> numeralReference;
    platform::Handle<FlexibleMode> gameModeReference;
    int gameModeIndex = 0;
    int mapVariationIndex = 0;
    // The maps rooms may be created on here; none: every map of the catalogue.
    std::optional<std::vector<int>> mapData;

    // The adverts around the creation.
    platform::Seam<void()> showBottomBanner{"CreateRoom.showBottomBanner"};
    platform::Seam<void()> hideBanner{"CreateRoom.hideBanner"};
    platform::Seam<void(std::function<void()> onFinish)> requestInterstitial{
        "CreateRoom.requestInterstitial"};

    // Opened by the room browser's "create room" with the maps rooms may be created on; the map
    // picker's back button runs `onClose`.
    void Initialize(std::function<void()> onClose, std::optional<std::vector<int>> mapData);
    // The map picker's choice: the form opens for it.
    void OnSelectMap(const ::Map& map, int variation);

    // The one rule of the form, checked by both inputs: a name of 4 to 12 characters, and no
    // password or one of 3 to 10.
    static bool ValidName(const std::string& name);
    static bool ValidPassword(const std::string& password);
    bool CanCreate() const { return ValidName(roomData.name) && ValidPassword(roomData.password); }

    void OnInputRoomName(const std::string& value);
    void OnInputRoomPassword(const std::string& value, const FlexibleInputSettings& settings);
    void OnIncreasePlayerCount(bool increase, Ref<std::string>& text);
    // True steps back through the game settings' modes, false forward, both round.
    void OnChangeGameMode(bool direction, Ref<std::string>& text);
    void RequestCreateRoom();

private:
    void CreateMapSelection();
    void ConfigureWindow();
    void OnSelectGameMode(Ref<std::string>& text);
    void EnableCreateButton();
    // "CreateRoom" while connected; a refusal, or no connection, ends the wait in a notice.
    void SendCreateRoom();
    void FailNotice(const std::string& error);
};
