#include "match/GameplayChat.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
        row->anchoredPosition = {0, top - kRowHeight * static_cast<float>(i)};
        row->sizeDelta = {0, kRowHeight};
        auto* text = row->gameObject->AddComponent<platform::Text>();
        text->fontSize = kFontSize;
        text->wrap = false;
        text->raycastTarget = false;
        rows.emplace_back(text);
    }
    return rows;
}

void Add(std::vector<std::string>& lines, const std::vector<platform::Handle<platform::Text>>& rows,
         const std::string& line) {
    if (rows.empty()) return;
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
