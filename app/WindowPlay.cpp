/*
 * Brings the player into the arena and then watches over the match. Until it has an entry, Update
 * looks each frame for one of three things: a MatchEntry already under way, a finished WayIn after
 * which it starts one itself, or an own fighter that is there without either. From the spawn on,
 * Update tends the camera, the opponents' names and the connection. Show puts a message on the
 * strip and Print sends it to standard output; a failure or a lost connection leaves its message
 * standing.
 */
#include "app/WindowPlay.h"

#include <algorithm>
#include <cstdio>

#include "app/MatchEntry.h"
#include "app/StatusLine.h"
#include "app/WayIn.h"
#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAttributes.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/PlayerCamera.h"
#include "platform/content/ShownText.h"
#include "platform/engine/GameObject.h"
#include "records/UserTechnique.h"

namespace {

constexpr platform::Color kInk{0.95f, 0.95f, 0.9f, 1};
constexpr platform::Color kTrouble{1, 0.55f, 0.45f, 1};

}  // namespace

std::string WindowPlay::PlayingLine(const std::string& nickname,
                                    const std::vector<std::string>& opponents,
                                    const std::vector<int>& techniqueIds) {
    std::string line = "In the arena as " + nickname;
    // Two opponents a and b give " against a, b"; with none, nothing is added after the nickname.
    for (size_t i = 0; i < opponents.size(); ++i) line += (i ? ", " : " against ") + opponents[i];
    std::string techniques;
    int count = 0;
    // Goes by id and not by the order given, so {2, 0} becomes "Q R techniques" and {1} becomes "E
    // technique".
    for (int id = 0; id < 3; ++id)
        if (std::find(techniqueIds.begin(), techniqueIds.end(), id) != techniqueIds.end()) {
            techniques += (count++ ? " " : "") + std::string(1, "QER"[id]);
        }
    line += "   |   A / D walk   Space jump   P melee   ";
    if (count) line += techniques + (count > 1 ? " techniques   " : " technique   ");
    return line + "O charge   S block";
}

void WindowPlay::Start() {
    // Read here once, so the flag must be set before Start runs. Without it wayIn_ stays null,
    // which tells Update that the player does the clicking.
    if (!clickThrough) return;
    auto* wayIn = wayIn_ = gameObject->AddComponent<WayIn>();
    wayIn->nickname = nickname;
    wayIn->onProgress = [this](const std::string& step) { Print(step); };
    // No strip exists this early, so a failure on the way in is only printed.
    wayIn->onFailed = [this](WayIn::Step step, const std::string& reason) {
        failed_ = true;
        Print(std::string("FAILED at ") + WayIn::Name(step) + ": " + reason);
    };
}

void WindowPlay::Listen(MatchEntry* entry) {
    entry_ = entry;
    // Told to click by itself, it picks the room too; else the player does in the browser.
    entry_->pickRoom = clickThrough;
    line_ = platform::GameObject::Create("Play Status")->AddComponent<StatusLine>();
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
    // Comes last, so that whatever it reports finds the callbacks and the strip in place.
    entry_->Replay();
}

void WindowPlay::Update() {
    if (!entry_) {
        // Clicking by itself, the window goes down its road once the play window is up; a
        // player's own clicks take the play window's choices, and the line follows the fighter.
        if (MatchEntry* entry = MatchEntry::Current())
            Listen(entry);
        else if (wayIn_ && wayIn_->CurrentStep() == WayIn::Step::Done)
            Listen(MatchEntry::StartFromLobby(nickname, road));
        else if (!wayIn_ && !spawned_ && MatchEntry::OwnFighter())
            PlayerArrived();
        // An arrival noticed just above goes straight on to the camera and the names in this same
        // frame.
        if (!spawned_) return;
    }
    // After a failure nothing below runs, so its message is not replaced by the playing line.
    if (!spawned_ || failed_) return;
    // The camera follows the own fighter, also a new one after a respawn.
    GameplayComponents* arena = GameplayComponents::instance.Get();
    PlayerCamera* camera = arena ? arena->playerCamera.Get() : nullptr;
    BasePlayerInstance* own = MatchEntry::OwnFighter();
    // Compared first, so the camera is handed over only when the fighter has changed and not on
    // each frame.
    if (camera && own && camera->target.Get() != own->gameObject) camera->OwnerIt(own->gameObject);

    std::vector<std::string> names = MatchEntry::OpponentNames();
    // Both lists start empty, so "no opponent in the room" is printed only after somebody was seen
    // and left.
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
    // The flag makes this a single report, although the test stays true on the frames that follow.
    if (!disconnected_ && (!network || !network->IsConnected())) {
        disconnected_ = true;
        Print("disconnected from the game server");
        Show("Disconnected from the game server. Close the window to quit.", kTrouble);
    }
}

// Stands in for Listen when there is no entry: it makes the strip itself and sets spawned_, which
// also keeps Update from calling it again.
void WindowPlay::PlayerArrived() {
    line_ = platform::GameObject::Create("Play Status")->AddComponent<StatusLine>();
    spawned_ = true;
    ShowPlaying();
}

void WindowPlay::ShowPlaying() {
    // Keeps the message about the lost connection when the opponents' names change afterwards.
    if (disconnected_) return;
    std::vector<int> techniques;
    BasePlayerInstance* own = MatchEntry::OwnFighter();
    // With no own fighter or no attributes the list stays empty, and the line then offers no
    // technique keys.
    if (const ControllerAttributes* attributes = own ? own->Attributes() : nullptr)
        for (int id = 0; id < 3; ++id)
            if (attributes->GetTechnique(id)) techniques.push_back(id);
    std::string line = PlayingLine(nickname, opponents_, techniques);
    Print(line);
    Show(line, kInk);
}

void WindowPlay::Show(const std::string& line, platform::Color color) {
    // Kept apart from the strip, so Status answers even when the strip is gone.
    status_ = line;
    if (StatusLine* status = line_.Get()) status->Show(line, color);
}

void WindowPlay::Print(const std::string& line) {
    std::printf("play: %s\n", line.c_str());
    // Output to a pipe or file is usually held back in a buffer; flushing lets a reader see each
    // line as it happens.
    std::fflush(stdout);
}
