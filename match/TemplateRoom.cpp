/*
 * Formats and fills the room browser's rows. Setup copies a room into the row and builds its texts
 * with the static helpers, which depend on nothing but the room given. A click reports the copied
 * room, as it was at the last Setup.
 */
#include "match/TemplateRoom.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

std::string TemplateRoom::NameText(const RoomObject& room) {
    // Escaping stops tags in a player's room name from being read as markup. A room named Duel
    // with id 42 gives Duel, then ID:##42 on the next line.
    return platform::RichText::Escape(room.roomName) + "\nID:##" + std::to_string(room.roomId);
}

std::string TemplateRoom::ModeText(const RoomObject& room) {
    return room.mapName +
           "\n<color=" + (room.gameMode == GameMode::Unlimited ? kUnlimitedColor : kModeColor) +
           ">" + room.modeTittle + "</color>";
}

std::string TemplateRoom::CountText(const RoomObject& room) {
    return std::to_string(room.currentPlayer) + "/" + std::to_string(room.maxPlayer);
}

void TemplateRoom::Setup(int placement_, const std::vector<RoomObject>& allData) {
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    if (platform::Image* image = map_image.Get()) image->sprite = data.mapIcon;
    if (platform::Text* text = name_text.Get()) text->text = NameText(data);
    if (platform::Text* text = mode_text.Get()) text->text = ModeText(data);
    if (platform::Text* text = count_text.Get()) text->text = CountText(data);
    // Set both ways, since a reused row may still show the lock of its previous room.
    if (platform::GameObject* mark = lock.Get()) mark->SetActive(data.hasPassword);
}

void TemplateRoom::SetInteractable(bool value) {
    if (platform::Button* b = button.Get()) b->interactable = value;
}

void TemplateRoom::OnClick() {
    if (!onClickEvent) return;
    auto action = onClickEvent;
    action(data, placement);
}

void TemplateRoomManager::Insert(const RoomObject& item, int /*index*/) {
    InsertAtBottom(item);
}

void TemplateRoomManager::OnForceBottom() {
    ForceBottomWhenWasAtBottom();
}
