/*
 * Shows two short message lists, a log and a chat, as fixed rows of text in the top right corner,
 * and sends the player's own messages. Create builds the panel and its rows, and UpdateLog and
 * UpdateChat scroll their list through the shared Add helper. Sending runs from Open through the
 * keyboard's callback to OnFinish, which passes the text to the room and then blocks further
 * messages until a cooldown ends.
 */
#include "match/GameplayChat.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/AndroidKeyboard.h"

using platform::RectTransform;
using platform::Vector2;

namespace {

constexpr float kWidth = 300;
constexpr float kRowHeight = 16;
constexpr float kFontSize = 11;
// Below the window's status line.
constexpr Vector2 kCorner{-16, -40};

std::vector<platform::Handle<platform::Text>> Rows(const char* name, RectTransform* panel,
                                                   int count, float top) {
    std::vector<platform::Handle<platform::Text>> rows;
    for (int i = 0; i < count; ++i) {
        RectTransform* row = RectTransform::Create(name + std::to_string(i + 1), panel);
        row->SetAnchors({0, 1}, {1, 1});
        row->pivot = {0.5f, 1};
        // Offsets run downward from the panel's top edge, so they are negative: with top at 0, the
        // third row (i = 2) sits at -32.
        row->anchoredPosition = {0, top - kRowHeight * static_cast<float>(i)};
        row->sizeDelta = {0, kRowHeight};
        auto* text = row->gameObject->AddComponent<platform::Text>();
        text->fontSize = kFontSize;
        text->wrap = false;
        // Keeps the text from catching touches meant for what lies beneath it.
        text->raycastTarget = false;
        rows.emplace_back(text);
    }
    return rows;
}

void Add(std::vector<std::string>& lines, const std::vector<platform::Handle<platform::Text>>& rows,
         const std::string& line) {
    if (rows.empty()) return;
    // The oldest line goes before the new one is added, so lines never outgrows rows and rows[i]
    // stays in range. With 3 rows holding A, B, C, adding D shows B, C, D.
    if (lines.size() >= rows.size()) lines.erase(lines.begin());
    lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i)
        if (platform::Text* row = rows[i].Get()) row->text = lines[i];
}

}  // namespace

GameplayChat* GameplayChat::Create(RectTransform* root) {
    RectTransform* panel = RectTransform::Create("Gameplay Chat", root);
    panel->SetAnchors({1, 1}, {1, 1});
    panel->pivot = {1, 1};
    panel->anchoredPosition = kCorner;
    panel->sizeDelta = {kWidth, kRowHeight * (kLogRows + kChatRows + 1)};
    auto* chat = panel->gameObject->AddComponent<GameplayChat>();
    chat->messageUIList = Rows("Log ", panel, kLogRows, 0);
    // Starts one row further down than the log needs, which leaves an empty row between the lists;
    // the extra 1 in the panel's height pays for it.
    chat->messageChatUIList = Rows("Chat ", panel, kChatRows, -kRowHeight * (kLogRows + 1));
    return chat;
}

void GameplayChat::UpdateLog(const std::string& message) {
    Add(messageList, messageUIList, message);
}

void GameplayChat::UpdateChat(const std::string& message) {
    Add(messageChatList, messageChatUIList, message);
}

void GameplayChat::Enable(bool enable) {
    gameObject->SetActive(enable);
}

namespace {

// The first `count` characters as a text field counts them (UTF-16 units), never splitting one.
std::string FirstCharacters(const std::string& text, size_t count) {
    size_t units = 0, i = 0;
    while (i < text.size()) {
        size_t next = i;
        const char32_t c = platform::DecodeUtf8(text, next);
        units += platform::Utf16Length(c);
        // Leaves before i moves, so a character that does not fit is dropped whole. With a count
        // of 3, "ab" and a two-unit emoji reach 4 units, and "ab" is returned.
        if (units > count) break;
        i = next;
    }
    return text.substr(0, i);
}

}  // namespace

void GameplayChat::Open() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
    AndroidKeyboard* keyboard = AndroidKeyboard::Instance();
    if (!keyboard) return;
    platform::Handle<GameplayChat> self(this);
    keyboard->OpenKeyboard([self](const std::string& text) {
        if (GameplayChat* chat = self.Get()) chat->OnFinish(text);
    });
}

bool GameplayChat::IsChatOpened() const {
    const AndroidKeyboard* keyboard = AndroidKeyboard::instance.Get();
    return keyboard && keyboard->IsChatOpened();
}

void GameplayChat::OnFinish(const std::string& message) {
    // A message with '<' is dropped entirely, not trimmed, so no markup tag goes out. Messages
    // turned away here do not start the cooldown.
    if (!isChatAvaiable || message.empty() || message.find('<') != std::string::npos) return;
    Room* room = Room::instance.Get();
    // Tested before the flag changes, so an attempt without a room does not use up the player's
    // turn.
    if (!room) return;
    room->ChatMessage(FirstCharacters(message, kMaxCharacters));
    isChatAvaiable = false;
    platform::Handle<GameplayChat> self(this);
    StartWait(kCooldown, [self] {
        if (GameplayChat* chat = self.Get()) chat->isChatAvaiable = true;
    });
}
