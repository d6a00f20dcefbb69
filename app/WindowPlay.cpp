#include "app/WindowPlay.h"

#include <cstdio>

#include "app/MatchEntry.h"
#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/PlayerCamera.h"
#include "platform/content/ShownText.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr platform::Color kInk{0.95f, 0.95f, 0.9f, 1};
constexpr platform::Color kTrouble{1, 0.55f, 0.45f, 1};

}  // namespace

void WindowPlay::Start() {
    // A strip along the top of the screen, over every other canvas, kept across scene loads.
    platform::GameObject* object = platform::GameObject::Create("Play Status");
    platform::GameObject::DontDestroyOnLoad(object);
    auto* root = object->AddComponent<platform::RectTransform>();
    object->AddComponent<platform::Canvas>()->sortingOrder = 1000;
    platform::RectTransform* strip = platform::RectTransform::Create("Strip", root);
    strip->SetAnchors({0, 1}, {1, 1});
    strip->pivot = {0.5f, 1};
    strip->sizeDelta = {0, 30};
    strip->gameObject->AddComponent<platform::Image>()->color = {0, 0, 0, 0.55f};
    platform::RectTransform* line = platform::RectTransform::Create("Line", strip);
    line->Stretch();
    auto* text = line->gameObject->AddComponent<platform::Text>();
    // Names come from servers and other players: shown as they are, never as markup.
    text->richText = false;
    text->fontSize = 16;
    text->alignment = platform::TextAlignment::Left;
    text->margins.left = 10;
    text->color = kInk;
    label_ = text;

    entry_ = gameObject->AddComponent<MatchEntry>();
    entry_->playerId = playerId;
    entry_->nickname = nickname;
    entry_->onProgress = [this](const std::string& step) {
        Print(step);
        Show(step, kInk);
    };
    entry_->onFailed = [this](MatchEntry::Step step, const std::string& reason) {
        failed_ = true;
        Print(std::string("FAILED at ") + MatchEntry::Name(step) + ": " + reason);
        Show(std::string("Could not enter the match (") + MatchEntry::Name(step) + "): " + reason +
                 ". Close the window to quit.",
             kTrouble);
    };
    entry_->onSpawned = [this] {
        spawned_ = true;
        ShowPlaying();
    };
    Show("Starting...", kInk);
}

void WindowPlay::Update() {
    if (!spawned_ || failed_) return;
    // The camera follows the own fighter, also a new one after a respawn.
    GameplayComponents* arena = GameplayComponents::instance.Get();
    PlayerCamera* camera = arena ? arena->playerCamera.Get() : nullptr;
    BasePlayerInstance* own = MatchEntry::OwnFighter();
    if (camera && own && camera->target.Get() != own->gameObject) camera->OwnerIt(own->gameObject);

    std::vector<std::string> names = MatchEntry::OpponentNames();
    if (names != opponents_) {
        opponents_ = std::move(names);
        std::string list;
        for (const auto& name : opponents_) list += (list.empty() ? "" : ", ") + name;
        Print(opponents_.empty() ? "no opponent in the room"
                                 : "sees the opponents' fighters: " + platform::ShownText(list));
        ShowPlaying();
    }
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* network = hub ? hub->networkClient : nullptr;
    if (!disconnected_ && (!network || !network->IsConnected())) {
        disconnected_ = true;
        Print("disconnected from the game server");
        Show("Disconnected from the game server. Close the window to quit.", kTrouble);
    }
}

void WindowPlay::ShowPlaying() {
    if (disconnected_) return;
    std::string who = "In the arena as " + nickname;
    if (!opponents_.empty()) {
        who += " against ";
        for (size_t i = 0; i < opponents_.size(); ++i) who += (i ? ", " : "") + opponents_[i];
    }
    Show(who + "   |   " + kKeys, kInk);
}

void WindowPlay::Show(const std::string& line, platform::Color color) {
    status_ = line;
    if (platform::Text* text = label_.Get()) {
        text->text = line;
        text->color = color;
    }
}

void WindowPlay::Print(const std::string& line) {
    std::printf("play: %s\n", line.c_str());
    std::fflush(stdout);
}
