#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

namespace platform {
class Button;
class RectTransform;
}  // namespace platform
class LobbyUser;
class MenuManager;
struct CustomCharacter;
struct UserCharacter;

// The lobby window, reached after sign-in: the player card and the buttons that lead everywhere.
// Play runs a chain of checks, each asking for what is missing first and starting the chain again
// when it is there: a character slot, a selected slot, the server character, the item lists, the
// guild, then the choice of how to play.
class LobbyManager : public platform::Behaviour {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplateName = "Lobby Window";

    // What the slots answer before play.
    enum class SlotState { Ready = 0, NoSlot = 1, NoSelection = 2 };

    platform::Handle<platform::Button> buttonChat;
    platform::Handle<platform::Button> buttonRoom;
    platform::Handle<::LobbyUser> _lobbyUser;
    std::vector<platform::Handle<platform::RectTransform>> currencyRect;
    platform::Handle<platform::GameObject> leftBorder;
    platform::Handle<MenuManager> _menuManager;
    // The players' group invite, opened by its button.
    std::string discordURL;

    // The parts other features answer, filled where the menu is assembled.
    // The account's character slots and the selected one.
    platform::Seam<SlotState()> slotState{"LobbyManager.slotState"};
    // The slot list; the chosen slot goes to OnSelectCharacterSlot.
    platform::Seam<void()> openSlots{"LobbyManager.openSlots"};
    // The character settings window of the current slot.
    platform::Seam<void(std::shared_ptr<CustomCharacter> slot)> openCharacterSettings{
        "LobbyManager.openCharacterSettings"};
    // True when the player's guild must be synchronised first: it runs, then calls `again`.
    platform::Seam<bool(Action again)> syncGuild{"LobbyManager.syncGuild"};
    // The choice of how to play: the game server's connection, then the walkable lobby or a match.
    platform::Seam<void()> playOrConnect{"LobbyManager.playOrConnect"};
    // The rooms of search type "Open".
    platform::Seam<void()> openRooms{"LobbyManager.openRooms"};
    // The daily gift's coins in the item-grid popup under the title "Daily Gift".
    platform::Seam<void(const std::vector<std::pair<int, int>>& coins)> showGiftCoins{
        "LobbyManager.showGiftCoins"};
    // Whether the game-server connection is up.
    platform::Seam<bool()> isConnected{"LobbyManager.isConnected"};

    // The cached lobby (never searches), set by Initialize.
    static platform::EngineHandle<LobbyManager> instance;

    ::LobbyUser* LobbyUser() const { return _lobbyUser.Get(); }

    void Initialize(MenuManager* menuManager);
    // The daily gift notice, each time the lobby opens from the title menu.
    void OnLoadComponent();
    void CloseWindow();
    void EnableLeftBorder(bool value);
    void OnConnectToServer(bool value);
    // The chat and room buttons follow the game-server connection as the lobby opens.
    void TellConnectionState();

    void PlayOrConnect();
    void OpenRooms();
    void OpenCode();
    void OpenCustomization();
    void OpenOptions();
    void OpenDiscord();
    void OpenXmasEvent();
    void RequestCharacterData(int characterId, Action onRequestSucess);
    // A slot chosen from the list becomes the current one once the server character is here.
    void OnSelectCharacterSlot(std::shared_ptr<CustomCharacter> targetSlot);

private:
    void Notice(const std::string& tittle, const std::string& message);
    void Click() const;
};
