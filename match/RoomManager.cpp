/*
 * Runs the room browser: it requests a room list, turns the JSON reply into rows in the shared
 * scroll window, and takes a chosen row through level, map, item and password checks to the join.
 * GetRoomData has to come first, since it stores the map settings that later searches, room
 * creation and the checks read. Windows are chained by callbacks, one closing before the next
 * opens, and each callback resolves a handle to the browser again, so a destroyed browser ends the
 * chain. waiting_ is raised when a list or join request begins and lowered by the list reply or a
 * join failure.
 */
#include "match/RoomManager.h"

#include <memory>

#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "match/CreateRoom.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/NetworkClient.h"
#include "match/RoomHandler.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleWindow.h"

namespace {

// The wait around an advert before the join goes.
constexpr double kAdvertPause = 0.5;

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

// Looked up again at each use rather than stored, so callers must handle null when the hub or its
// client is gone.
NetworkClient* Network() {
    StaticComponents* hub = Hub();
    return hub ? hub->networkClient : nullptr;
}

// The map the arena shows now; none outside the arena.
const ::Map* CurrentMap() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    GameplayConfiguration* configuration = arena ? arena->arenaConfig.Get() : nullptr;
    return configuration ? configuration->Map() : nullptr;
}

// A missing hub or inventory counts as not owning the item, so the check in OnSelectElement
// refuses.
bool Owns(int itemId) {
    StaticComponents* hub = Hub();
    return hub && hub->UserInventory() && hub->UserInventory()->GetItem(itemId);
}

// The continuation runs whether or not a popup exists, so callers can chain the next window
// without checking. An empty continuation is accepted when there is no popup.
void ClosePopup(std::function<void()> then) {
    if (DynamicScrollWindow* popup = DynamicScrollWindow::Instance())
        popup->ExternalClose(std::move(then));
    else if (then)
        then();
}

}  // namespace

// Two lists are kept: mapsToBeFiltered has the ids that pass the item filter and goes with the
// request, while activeMaps keeps all settings for later lookups. With maps 3 and 7, where 7 asks
// for an item not owned, the request carries 3 alone but GetRoomSettings(7) still finds its rules.
void RoomManager::GetRoomData(const std::string& searchType,
                              const std::vector<ConnectRoomSettings>& data) {
    mapsToBeFiltered.clear();
    activeMaps = data;
    for (const ConnectRoomSettings& settings : data)
        if (RoomHandler::PassesItemFilter(settings)) mapsToBeFiltered.push_back(settings.mapId);
    RequestRoomList(searchType);
}

void RoomManager::RequestRoomList(const std::string& searchType) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // Leaving before waiting_ is set keeps the browser from waiting on a request that is never
    // sent.
    if (!dialog) return;
    waiting_ = true;
    platform::Handle<RoomManager> self(this);
    dialog->OnNetworkRequest([self, searchType] {
        RoomManager* browser = self.Get();
        NetworkClient* network = Network();
        if (!browser) return;
        // An empty reply takes the normal path, so the dialog closes and the list opens without
        // rows instead of waiting on a client that isn't there.
        if (!network) return browser->OnRequestRoomData("");
        network->GetRoomData(
            searchType,
            [self](const std::string& data) {
                if (RoomManager* b = self.Get()) b->OnRequestRoomData(data);
            },
            browser->mapsToBeFiltered);
    });
}

void RoomManager::OnRequestRoomData(const std::string& data) {
    if (NetworkClient* network = Network()) network->onRequestData = nullptr;
    waiting_ = false;
    roomData.clear();
    // An empty reply and an unreadable one both leave roomData empty and still open the window;
    // the unreadable one is also logged.
    if (!data.empty()) {
        auto read = platform::FromJsonText<std::vector<RoomProps>>(data, "the room list");
        if (read)
            roomData = std::move(read.Value());
        else
            platform::Log::Error(read.ErrorMessage());
    }
    platform::Handle<RoomManager> self(this);
    auto show = [self] {
        if (RoomManager* browser = self.Get()) browser->CreateWindow();
    };
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->Close(show);
    else
        show();
}

// Builds from the last reply without asking the server again, which is why refusals and cancelled
// forms can call it to return to the list.
void RoomManager::CreateWindow() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->Orvane()) return;
    rows_.clear();
    for (const RoomProps& room : roomData) {
        const ::Map* map = hub->Orvane()->Maps().GetMapById(room.roomMap, room.mapVariation);
        // A room of a map this client does not have cannot be played here.
        if (!map) continue;
        mapReference = *map;
        RoomObject row;
        row.map = *map;
        row.mapIcon = map->roomListIcon;
        row.mapName = TranslateHandler::GetMessage(map->tittleHash);
        row.modeTittle = TranslateHandler::GetMessage(ModeName(room.gameMode));
        row.roomId = room.groupID;
        row.hasPassword = room.HasPassword();
        row.maxPlayer = room.roomMaxPlayers;
        row.currentPlayer = room.roomCurrentPlayers;
        row.roomName = room.roomName;
        row.isTeamMode = room.teamMode;
        row.gameMode = room.gameMode;
        // Skipped rooms leave no gap, so a row's placement indexes rows_ and not roomData: of
        // three rooms with the middle one's map unknown, the third gets placement 1.
        rows_.push_back(std::move(row));
    }
    // The texts the server sent for passwords are not kept.
    for (RoomProps& room : roomData) room.roomPassword.clear();

    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return;
    popup->RegisterTemplate(TemplateRoom::kTemplateName);
    popup->SetVertical();
    popup->OverrideOffset(screenOffset);
    popup->OverrideLimit(Limit::Size, targetHeight);
    platform::Handle<RoomManager> self(this);
    platform::Handle<DynamicScrollWindow> list(popup);
    // Both the browser and the popup are held by handle, because either may be gone when the popup
    // runs this.
    popup->ExternalOpen([self, list] {
        RoomManager* browser = self.Get();
        DynamicScrollWindow* popup = list.Get();
        if (!browser || !popup) return;
        if (popup->UI()) popup->UI()->SetTittle(T("roomlist"));
        popup->ConfigureBackButton([] {});
        popup->Request(browser->targetWidth, true);
        popup->RequestWindow<TemplateRoomManager>(
            browser->rows_,
            [self](const RoomObject& row, int placement) {
                if (RoomManager* b = self.Get()) b->OnSelectElement(row, placement);
            },
            false);
        if (ScrollWindowController* window = popup->Window())
            window->UpdateWindowRenderer(browser->targetHeight);
        // Built apart from the other two buttons because its sprite has to be set before it is
        // handed to the popup.
        auto create = std::make_shared<FlexibleButtonData>(
            T("createRoom"),
            [self] {
                if (RoomManager* b = self.Get()) b->RequestCreateRoom();
            },
            true);
        create->ButtonSprite = browser->blueButtonSprite;
        popup->ConfigureFlexibleButton({create,
                                        std::make_shared<FlexibleButtonData>(
                                            T("openrooms"),
                                            [self] {
                                                if (RoomManager* b = self.Get())
                                                    b->RequestSearchRoom("Open");
                                            },
                                            true),
                                        std::make_shared<FlexibleButtonData>(
                                            T("privaterooms"),
                                            [self] {
                                                if (RoomManager* b = self.Get())
                                                    b->RequestSearchRoom("Private");
                                            },
                                            true)});
        popup->Centralize();
    });
}

// Repeats the request with another search type and the map ids GetRoomData stored; the list closes
// before the wait dialog opens.
void RoomManager::RequestSearchRoom(const std::string& type) {
    platform::Handle<RoomManager> self(this);
    ClosePopup([self, type] {
        if (RoomManager* browser = self.Get()) browser->RequestRoomList(type);
    });
}

// Offers maps by canCreateRoom alone, in the order of activeMaps. The ids are copied into the
// callback, so a later change to activeMaps does not alter what the form receives.
void RoomManager::RequestCreateRoom() {
    std::vector<int> maps;
    for (const ConnectRoomSettings& settings : activeMaps)
        if (settings.canCreateRoom) maps.push_back(settings.mapId);
    platform::Handle<RoomManager> self(this);
    ClosePopup([self, maps] {
        RoomManager* browser = self.Get();
        ::CreateRoom* form = browser ? browser->_createRoom.Get() : nullptr;
        if (!form) return;
        form->Initialize(
            [self] {
                if (RoomManager* b = self.Get()) b->CreateWindow();
            },
            maps);
    });
}

// The first entry for a map wins. The pointer refers into activeMaps, so it must not be kept past
// the next GetRoomData; null means the map has no rules here.
const ConnectRoomSettings* RoomManager::GetRoomSettings(int mapId) const {
    for (const ConnectRoomSettings& settings : activeMaps)
        if (settings.mapId == mapId) return &settings;
    return nullptr;
}

// Closes the list before showing the notice, and rebuilds the list once the notice is answered.
void RoomManager::Refuse(const std::string& message) {
    platform::Handle<RoomManager> self(this);
    ClosePopup([self, message] {
        if (FlexibleWindow* dialog = FlexibleWindow::Instance())
            dialog->OnNotice(
                "Error", message,
                [self] {
                    if (RoomManager* b = self.Get()) b->CreateWindow();
                },
                nullptr);
    });
}

void RoomManager::OnSelectElement(const RoomObject& props, int placement) {
    SoundManager::ButtonClick();
    StaticComponents* hub = Hub();
    // Without a profile the level counts as 0, which passes the beginners' check; a level equal to
    // kBeginnersLevel passes too.
    const int level = hub && hub->userProfile ? hub->userProfile->userData.data.userData.level : 0;
    if (props.gameMode == GameMode::Beginners && level > kBeginnersLevel)
        return Refuse(T("onFailRoomDueParameters"));
    const ConnectRoomSettings* settings = GetRoomSettings(props.map.id);
    // A room of the map the arena shows is entered without the item check.
    bool dimensionChecked = false;
    // In both requirement fields -1 means nothing is asked. If the required map is 5, the arena
    // must show map 5, and the item is then not checked; on another map, or outside the arena, the
    // choice is refused before the item is looked at.
    if (settings && settings->requiredCurrentDimension != -1) {
        const ::Map* current = CurrentMap();
        if (!current || current->id != settings->requiredCurrentDimension)
            return Refuse(T("roomError1"));
        dimensionChecked = true;
    }
    if (!dimensionChecked && settings && settings->requiredItemToConnectRoom != -1 &&
        !Owns(settings->requiredItemToConnectRoom))
        return Refuse(T("roomError2"));
    platform::Handle<RoomManager> self(this);
    const bool asksPassword = props.hasPassword;
    // The row is captured by copy, since the reference could outlive the element in rows_ if the
    // list is rebuilt before the password is entered.
    ClosePopup([self, props, placement, asksPassword] {
        RoomManager* browser = self.Get();
        if (!browser) return;
        if (!asksPassword) return browser->ConnectToRoom(placement);
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!dialog) return;
        FlexibleInputSettings input(
            "Room Password", kPasswordMin, kPasswordMax, "",
            [self, props, placement](const std::string& text, const FlexibleInputSettings& data) {
                if (RoomManager* b = self.Get())
                    b->OnInputRoomPassword(text, data, props, placement);
            });
        input.contentType = platform::InputField::ContentType::Password;
        dialog->RequestInput(
            "Password", "Input room password", input,
            [self] {
                // The list is shown from the close callback, so the input dialog is gone before
                // the popup opens.
                if (FlexibleWindow* d = FlexibleWindow::Instance())
                    d->Close([self] {
                        if (RoomManager* b = self.Get()) b->CreateWindow();
                    });
            },
            nullptr);
    });
}

void RoomManager::OnInputRoomPassword(const std::string& password,
                                      const FlexibleInputSettings& inputData,
                                      const RoomObject& /*props*/, int placement) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // Copied out because inputData is a reference and the close callback may run after it has
    // ended.
    const int minimum = inputData.MinCharacter();
    platform::Handle<RoomManager> self(this);
    dialog->Close([self, password, minimum, placement] {
        RoomManager* browser = self.Get();
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!browser || !dialog) return;
        // Length is counted in UTF-16 units, not in the string's bytes: with a minimum of 4, "éé"
        // takes four bytes in UTF-8 but counts as 2 and is refused.
        if (static_cast<int>(platform::Utf16Length(password)) < minimum) {
            dialog->OnNotice(
                "Error", "The minimum number of characters is " + std::to_string(minimum),
                [self] {
                    if (RoomManager* b = self.Get()) b->CreateWindow();
                },
                nullptr);
            return;
        }
        browser->ConnectToRoom(placement, password);
    });
}

void RoomManager::ConnectToRoom(int placement, const std::string& password) {
    if (placement < 0 || placement >= static_cast<int>(rows_.size())) return;
    // The room id is read now, so rebuilding rows_ while the dialog or an advert is up cannot
    // change which room is joined. A placement outside rows_ has already ended the call.
    const int roomId = rows_[placement].roomId;
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    waiting_ = true;
    platform::Handle<RoomManager> self(this);
    dialog->OnNetworkRequest([self, roomId, password] {
        RoomManager* browser = self.Get();
        if (!browser) return;
        // Without the advert step the join is sent at once and the banner follows.
        if (!browser->showAdsBeforeJoinRoom) {
            browser->SendJoin(roomId, password);
            browser->showBottomBanner();
            return;
        }
        browser->showBottomBanner();
        // The advert path is pause, interstitial, pause, join. With no interstitial connected the
        // two pauses still run, so the join goes after about 0.5 + 0.5 = 1 second.
        browser->Generic(kAdvertPause, [self, roomId, password] {
            RoomManager* b = self.Get();
            if (!b) return;
            auto next = [self, roomId, password] {
                if (RoomManager* b = self.Get())
                    b->Generic(kAdvertPause, [self, roomId, password] {
                        if (RoomManager* b = self.Get()) b->SendJoin(roomId, password);
                    });
            };
            // Without adverts there is none to wait for.
            const bool adverts = static_cast<bool>(b->requestInterstitial);
            // An unconnected entry does not run next, so the flag decides who continues; without
            // the direct call the join would never be sent.
            b->requestInterstitial(next);
            if (!adverts) next();
        });
    });
}

void RoomManager::SendJoin(int roomId, const std::string& password) {
    NetworkClient* network = Network();
    // A missing client is reported as kNotConnected, so it ends in the same notice and clean-up as
    // a failed join.
    if (!network) return OnConnectFail(kNotConnected);
    platform::Handle<RoomManager> self(this);
    network->ConnectRoom(roomId, password, [self](const std::string& error) {
        if (RoomManager* browser = self.Get()) browser->OnConnectFail(error);
    });
}

void RoomManager::OnConnectFail(const std::string& error) {
    waiting_ = false;
    hideBanner();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<RoomManager> self(this);
    // Just kNotConnected gets its own text; any other error is shown as a full room, whatever its
    // content.
    dialog->OverrideNotice(error == kNotConnected ? "The room is unavailable"
                                                  : "room is full, please connect to another one!",
                           [self] {
                               if (FlexibleWindow* d = FlexibleWindow::Instance())
                                   d->Close([self] {
                                       RoomManager* browser = self.Get();
                                       NetworkClient* network = Network();
                                       // Asks for a new list instead of reopening the old rows,
                                       // whose player counts may be out of date. When the
                                       // connection is lost, the dialog simply closes.
                                       if (browser && network && network->IsConnected())
                                           browser->RequestRoomList("Open");
                                   });
                           });
}

// The callback is moved into the wait, so it outlives this call; an empty one makes it a plain
// delay.
void RoomManager::Generic(float time, std::function<void()> callback) {
    StartWait(time, [callback = std::move(callback)] {
        if (callback) callback();
    });
}
