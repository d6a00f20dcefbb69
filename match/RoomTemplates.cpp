/*
 * Builds the rows and objects of the room screens in code and hooks them to the lobby window.
 * Registration puts two row builders in the template registry, then wraps the lobby's own template
 * so that each lobby built from it also gets the room rules, the browser and the callbacks between
 * them. The lobby template therefore has to be registered beforehand. The callbacks reach their
 * targets through handles or the static hub at the moment of the call. The data check is separate
 * and builds nothing.
 */
#include "match/RoomTemplates.h"

#include <set>

#include "core/GameContent.h"
#include "core/LobbyManager.h"
#include "core/StaticComponents.h"
#include "match/CreateRoom.h"
#include "match/MapSelection.h"
#include "match/MatchContent.h"
#include "match/NetworkClient.h"
#include "match/RoomHandler.h"
#include "match/RoomManager.h"
#include "match/RoomScreens.h"
#include "match/TemplateMap.h"
#include "match/TemplateRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "records/MapList.h"
#include "ui/TemplateParts.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddText;
using template_parts::Child;
using template_parts::Inset;
using template_parts::Root;

namespace {

constexpr float kRoomRowHeight = 44;
constexpr float kMapRowWidth = 120;
constexpr const char* kLockSprite = "ui/room-lock";

// Row can be any component with an OnClick method. The button forwards its click to the row, so
// the row decides what a choice means.
template <class Row>
platform::Button* RowButton(RectTransform* rect, Row* row) {
    platform::Button* button = AddButton(rect, "ui/list-row");
    // The handle yields null once the row is gone, so a late click does nothing; a raw pointer in
    // the callback would dangle.
    Handle<Row> handle(row);
    button->onClick.Add([handle] {
        if (Row* r = handle.Get()) r->OnClick();
    });
    return button;
}

// Both anchors are the same point, so sizeDelta is the real size and not a difference from the
// parent's size. The position then runs from that anchor to the pivot: anchor and pivot {0, 0.5}
// with position {46, 0} put the left edge 46 units inside the parent, vertically centred.
RectTransform* Place(RectTransform* parent, const char* name, Vector2 anchor, Vector2 pivot,
                     Vector2 size, Vector2 position) {
    RectTransform* rect = Child(parent, name);
    rect->SetAnchors(anchor, anchor);
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return rect;
}

platform::Image* Picture(RectTransform* rect, const char* sprite) {
    platform::Image* image = AddImage(rect, sprite);
    // The picture lies over the row's button; taking no raycasts, it lets the click through to the
    // button.
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// Map picture | name and id | map and mode | players, with the lock over the picture's corner.
void BuildRoomRow(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {280, kRoomRowHeight};
    auto* row = root.AddComponent<TemplateRoom>();
    row->source = TemplateRoom::kTemplateName;
    root.AddComponent<platform::LayoutElement>()->minHeight = kRoomRowHeight;
    row->button = RowButton(rect, row);
    // The columns are fixed offsets from the left edge: picture 3 to 41, name 46 to 146, mode 148
    // to 238. Widening one means moving those after it. The player count hangs on the right edge
    // instead and follows the row's width.
    RectTransform* map = Place(rect, "Map", {0, 0.5f}, {0, 0.5f}, {38, 38}, {3, 0});
    row->map_image = Picture(map, "");
    // The lock is a child of the picture, so it moves with it. Its top right corner sits 2 units
    // beyond the picture's corner on both axes.
    RectTransform* lock = Place(map, "Lock", {1, 1}, {1, 1}, {14, 14}, {2, 2});
    Picture(lock, kLockSprite);
    row->lock = lock->gameObject;
    // A new row starts without the lock; the row holds the lock's game object, so it can be
    // switched on as a whole.
    lock->gameObject->SetActive(false);
    RectTransform* name = Place(rect, "Name", {0, 0.5f}, {0, 0.5f}, {100, 40}, {46, 0});
    row->name_text = AddText(name, 10, platform::TextAlignment::Left);
    RectTransform* mode = Place(rect, "Mode", {0, 0.5f}, {0, 0.5f}, {90, 40}, {148, 0});
    row->mode_text = AddText(mode, 9, platform::TextAlignment::Left);
    RectTransform* count = Place(rect, "Count", {1, 0.5f}, {1, 0.5f}, {40, 40}, {-4, 0});
    row->count_text = AddText(count, 11, platform::TextAlignment::Right);
}

// Picture over title over description, side by side in the picker.
void BuildMapRow(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {kMapRowWidth, 180};
    auto* row = root.AddComponent<TemplateMap>();
    row->horizontal = true;
    row->source = TemplateMap::kTemplateName;
    root.AddComponent<platform::LayoutElement>()->minWidth = kMapRowWidth;
    row->button = RowButton(rect, row);
    // Heights are measured down from the top edge: the icon takes 8 to 78, the title 82 to 102,
    // and the description's inset of 106 starts it 4 units below the title. A taller icon or title
    // needs the later numbers raised too.
    RectTransform* icon = Place(rect, "Icon", {0.5f, 1}, {0.5f, 1}, {90, 70}, {0, -8});
    row->icon_image = Picture(icon, "");
    RectTransform* title =
        Place(rect, "Tittle", {0.5f, 1}, {0.5f, 1}, {kMapRowWidth - 8, 20}, {0, -82});
    row->tittle_text = AddText(title, 12, platform::TextAlignment::Center);
    RectTransform* description = Child(rect, "Description");
    Inset(description, 6, 6, 106, 6);
    row->description_text = AddText(description, 9, platform::TextAlignment::Top);
}

// The lobby window's "Rooms": its room rules, and the room screens on an object under it.
void ConnectLobbyRooms(GameObject& lobbyRoot, const RoomScreens& screens) {
    auto* lobby = lobbyRoot.GetComponent<LobbyManager>();
    if (!lobby) return;
    auto* handler = lobbyRoot.AddComponent<RoomHandler>();
    handler->ignoreLocalData = screens.lobbyRooms.ignoreLocalData;
    handler->data = screens.lobbyRooms.data;
    RoomManager* browser = AddRoomScreens(lobbyRoot.transform, screens);
    // The hub and its client are looked up at each call, so the answer follows the current
    // connection; a missing hub or client counts as not connected.
    lobby->isConnected = [] {
        StaticComponents* hub = StaticComponents::instance.Get();
        return hub && hub->networkClient && hub->networkClient->IsConnected();
    };
    // The lobby's callback keeps handles to both components, and opening the rooms does nothing if
    // either has been destroyed.
    Handle<RoomManager> rooms(browser);
    Handle<RoomHandler> rules(handler);
    lobby->openRooms = [rooms, rules] {
        RoomManager* b = rooms.Get();
        RoomHandler* h = rules.Get();
        // The rules are asked of the handler when the player opens the rooms, not when the lobby
        // is built.
        if (b && h) b->GetRoomData("Open", h->MapData());
    };
}

}  // namespace

// The three components share one object, so they are created and destroyed together. Settings are
// copied, and the links run from browser to form to picker.
RoomManager* AddRoomScreens(platform::Transform& parent, const RoomScreens& screens) {
    GameObject* object = GameObject::Create("Room Screens", &parent);
    auto* browser = object->AddComponent<RoomManager>();
    browser->showAdsBeforeJoinRoom = screens.roomManager.showAdsBeforeJoinRoom;
    browser->targetWidth = screens.roomManager.targetWidth;
    browser->targetHeight = screens.roomManager.targetHeight;
    browser->screenOffset = screens.roomManager.screenOffset;
    browser->blueButtonSprite = screens.roomManager.blueButtonSprite;
    auto* form = object->AddComponent<CreateRoom>();
    form->showAdsBeforeCreateRoom = screens.createRoom.showAdsBeforeCreateRoom;
    auto* picker = object->AddComponent<MapSelection>();
    picker->windowHeight = screens.mapSelection.windowHeight;
    form->_mapSelection = picker;
    browser->_createRoom = form;
    return browser;
}

// Rows are registered first and stay registered even when there is no lobby template to extend.
void RegisterRoomTemplates(const std::shared_ptr<const GameContent>& content) {
    platform::Resources::Register(TemplateRoom::kTemplateName, BuildRoomRow);
    platform::Resources::Register(TemplateMap::kTemplateName, BuildMapRow);
    const platform::Template* authored = platform::Resources::Load(LobbyManager::kTemplateName);
    if (!authored) return;
    // The copy is taken before the same name is registered again, so the wrapper holds the earlier
    // builder itself and does not depend on a pointer into the registry.
    platform::Template lobby = *authored;
    // Capturing the shared pointer keeps the content alive as long as this builder. The settings
    // are read at each build, after the lobby's own parts exist.
    platform::Resources::Register(LobbyManager::kTemplateName, [lobby, content](GameObject& root) {
        lobby.Build(root);
        ConnectLobbyRooms(root, content->Get<MatchContent>().roomScreens);
    });
}

// Stops at the first error. The maps go first because the rules are checked against the complete
// set of their ids.
platform::Result<void> CheckRoomData(const MapList& maps, const RoomScreens& screens,
                                     const std::string& orvaneFile, const std::string& roomsFile) {
    std::set<int> ids;
    for (size_t i = 0; i < maps.mapList.size(); ++i) {
        const MapVariation& entry = maps.mapList[i];
        const std::string path = orvaneFile + ": $.maps.mapList[" + std::to_string(i) + "]";
        // The insert reports false for an id already in the set, so the error names the later of
        // the two entries: ids 4, 7, 4 fail at mapList[2].
        if (!ids.insert(entry.id).second)
            return platform::Error{path + ".id: the map id " + std::to_string(entry.id) +
                                   " is given twice"};
        if (entry.maps.empty())
            return platform::Error{path + ".maps: a map has at least one variant"};
        // Each variant is checked by itself, as each has its own player count. The third variant
        // of the second map is reported as mapList[1].maps[2].playerQuantity.
        for (size_t j = 0; j < entry.maps.size(); ++j)
            if (entry.maps[j].playerQuantity < CreateRoom::kFewestPlayers)
                return platform::Error{path + ".maps[" + std::to_string(j) +
                                       "].playerQuantity: a room holds at least " +
                                       std::to_string(CreateRoom::kFewestPlayers) + " players"};
    }
    const auto& rules = screens.lobbyRooms.data;
    for (size_t i = 0; i < rules.size(); ++i) {
        const std::string path = roomsFile + ": $.lobbyRooms.data[" + std::to_string(i) + "]";
        if (!ids.count(rules[i].mapId))
            return platform::Error{path + ".mapId: no map " + std::to_string(rules[i].mapId) +
                                   " in the map catalogue"};
        // The menu shows no arena, so a rule that asks for one could never be met there.
        if (rules[i].requiredCurrentDimension != -1)
            return platform::Error{path +
                                   ".requiredCurrentDimension: the lobby shows no map; keep -1"};
    }
    return {};
}
