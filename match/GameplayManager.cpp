/*
 * Runs the client's side of a match as a chain of callbacks: the curtain lifts, spawn data is
 * chosen, and the lobby, free or ranked entry follows, then rounds, defeat, pause and leaving.
 * Most steps wait for a dialog, a timer or the curtain, so a continuation that needs the manager
 * holds a Handle and checks it when it runs. Text boxes go through OpenBox into one shared dialog,
 * Room reports ranked events through the callbacks given in OpenReadyWindow, and effects elsewhere
 * in the arena go through `reactions`. ConfigureCharacter has to fill targetCharacter before
 * Respawn sends it.
 */
#include "match/GameplayManager.h"

#include <utility>

#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "core/WebRecords.h"
#include "match/GameplayConfiguration.h"
#include "match/NetworkClient.h"
#include "platform/content/Json.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/RichText.h"
#include "records/LocalTechniqueData.h"
#include "records/UserTechnique.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/TextSettings.h"
#include "ui/WindowAnimation.h"

using platform::Handle;

namespace {

// Per engine: clients side by side in one process each have their own arena.
platform::EngineHandle<GameplayManager> gInstance;

template <class F, class... Args>
void Run(const F& reaction, Args&&... args) {
    reaction(std::forward<Args>(args)...);
}

// An advert or a popup whose part is not in the build is one that is not there: the flow goes on
// at once.
void GoOnAfter(const platform::Seam<void(std::function<void()>)>& step,
               std::function<void()> goOn) {
    // `goOn` now belongs to the step, which has to call it for the flow to continue.
    if (step) {
        step(std::move(goOn));
        return;
    }
    // Calling the empty entry would drop `goOn` and stop the flow here, so the entry is reported
    // by name and `goOn` runs directly.
    platform::ReportUnconnected(step.Name());
    goOn();
}

// Looked up on every call instead of kept, so a callback that runs later gets the current client.
// Null without a hub or a client, which callers have to check.
NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient : nullptr;
}

// `then` runs with or without a dialog: after the close when there is one, at once when there is
// none. It may be empty, as when Pause is closed.
void CloseDialog(std::function<void()> then) {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->Close(std::move(then));
    else if (then)
        then();
}

std::string Text(const char* hash) {
    return TranslateHandler::GetMessage(hash);
}

}  // namespace

GameplayManager* GameplayManager::Instance() {
    // The scene is searched only while the handle is empty, so a search that found nothing is
    // repeated on the next call.
    if (!gInstance) gInstance = platform::GameObject::FindObjectOfType<GameplayManager>();
    return gInstance.Get();
}

void GameplayManager::ConfigureItemInventory(const std::string& data) {
    // Cleared first, so that an empty text or a failed read leaves no items from an earlier call.
    itemInventory.clear();
    if (data.empty()) return;
    auto items =
        platform::FromJsonText<std::vector<APIItemInventory>>(data, "the match's item list");
    if (!items) {
        platform::Log::Error(items.ErrorMessage());
        return;
    }
    itemInventory = std::move(items.Value());
}

// ---- windows ------------------------------------------------------------------------------------

void GameplayManager::OpenBox(const std::string& tittle, const std::string& text, float textSize,
                              bool centred, float width, std::function<void()> onClose,
                              std::vector<std::pair<std::string, std::function<void()>>> buttons) {
    // The text boxes of the match share this one dialog. Its content is built in the callback
    // given to ExternalOpen, so everything needed there is captured by value; references to the
    // parameters would dangle if it ran after this call.
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) {
        platform::Log::Error("the arena has no dialog for '", tittle, "'");
        return;
    }
    Handle<FlexibleWindow> window(dialog);
    dialog->ExternalOpen([window, tittle, text, textSize, centred, width,
                          onClose = std::move(onClose), buttons = std::move(buttons)] {
        FlexibleWindow* w = window.Get();
        if (!w) return;
        w->Clear();
        w->ConfigureTittle(tittle);
        // Not centred means the default alignment of TextSettings, not a fixed side.
        TextSettings style(centred ? platform::TextAlignment::Center : TextSettings{}.alignment,
                           textSize, platform::Color::White());
        w->RequestElement<FlexibleText>(FlexibleTextSettings(text, style));
        w->Configure(width);
        w->ConfigureCloseButton(onClose);
        FlexibleWindow::ButtonList list;
        for (const auto& [name, action] : buttons)
            list.push_back(std::make_shared<FlexibleButtonData>(name, action, true));
        if (!list.empty()) w->ConfigureFlexibleButton(list);
    });
}

// ---- match start --------------------------------------------------------------------------------

void GameplayManager::Initialize(bool onLobby, bool isRankedMatch,
                                 std::function<void()> onCloseAnimation) {
    Handle<GameplayManager> self(this);
    // One function for both cases below, so an arena without a curtain runs the same steps as one
    // that waits for it to close.
    auto start = [self, onLobby, isRankedMatch, onCloseAnimation = std::move(onCloseAnimation)] {
        GameplayManager* manager = self.Get();
        if (!manager) return;
        Run(manager->reactions.initializeStand);
        Run(onCloseAnimation);
        // Has to come before the three branches, because each of them leads to a Respawn that
        // sends targetCharacter as it stands.
        manager->ConfigureCharacter();
        // Ranked is tested first, so it wins when both flags are true. The lobby spawns without
        // asking; a free match asks through the spawn window.
        if (isRankedMatch)
            manager->OpenReadyWindow();
        else if (onLobby)
            manager->Respawn();
        else
            manager->OpenSpawnWindow();
    };
    if (WindowAnimation* curtain = _animation.Get())
        curtain->JustClose(std::move(start));
    else
        start();
}

// Runs at match start and again before each ranked spawn, so the selection is read afresh for
// every round. The vocation is passed on last, since both ways of choosing the character can
// change it.
void GameplayManager::ConfigureCharacter() {
    if (reactions.selectedCharacter) {
        targetCharacter = reactions.selectedCharacter();
    } else {
        // Without the slot stores the spawn request is the account's current slot, bare.
        platform::ReportUnconnected(reactions.selectedCharacter.Name());
        StaticComponents* hub = StaticComponents::instance.Get();
        // Reset first, so nothing of an earlier request survives. Without user data the request
        // keeps its default slot too.
        targetCharacter = RespawnData{};
        if (hub && hub->UserData()) targetCharacter.slotId = hub->UserData()->currentSlot;
    }
    Run(reactions.initializeGameplay, targetCharacter.vocationId);
}

// Closing the box leaves the room, and the button respawns. Both act only once the dialog has
// closed, while the banner already goes at the press.
void GameplayManager::OpenSpawnWindow() {
    Handle<GameplayManager> self(this);
    OpenBox("Spawn", Text("spawnMessage"), 10, false, 400,
            [self] {
                CloseDialog([self] {
                    if (GameplayManager* m = self.Get()) m->DisconnectRoom();
                });
            },
            {{"Spawn", [self] {
                  SoundManager::ButtonClick();
                  if (GameplayManager* m = self.Get()) Run(m->reactions.destroyBanner);
                  CloseDialog([self] {
                      if (GameplayManager* m = self.Get()) m->Respawn();
                  });
              }}});
}

// Free-match respawns after a defeat do not pass through ConfigureCharacter, so they send the same
// targetCharacter again.
void GameplayManager::Respawn() {
    if (Room* room = Room::instance.Get())
        room->Respaw(targetCharacter);
    else
        platform::Log::Error("no match room to respawn in");
}

void GameplayManager::DisconnectRoom() {
    // Comes before leaving, and only when an item was used; otherwise the item data still counts
    // as downloaded.
    if (AlreadyUsedItem) Run(reactions.markItemDataStale);
    if (NetworkClient* client = Client()) client->AbandonarPartida();
}

// ---- ranked -------------------------------------------------------------------------------------

bool GameplayManager::RoundGoesOn() {
    // A missing room counts as a round that does not go on. Where this is false the callers ask
    // the room for a winner instead of a spawn or the next round.
    Room* room = Room::instance.Get();
    return room && !room->OpponentLeftMatch && !room->IsMatchCanceled;
}

void GameplayManager::OpenReadyWindow() {
    OpenBox("loading", Text("waitingForOpponents"), 10, false, 275, nullptr, {});
    Room* room = Room::instance.Get();
    if (!room) {
        platform::Log::Error("no match room to get ready in");
        return;
    }
    Handle<GameplayManager> self(this);
    // The order is start, round won, match won, opponent left, match cancelled. The first and the
    // last two have the same signature, so swapping them would still compile.
    room->ReadyToRankedMode(
        [self] {
            if (GameplayManager* m = self.Get()) m->InitializeMatch();
        },
        [self](const std::string& username, bool isTie) {
            if (GameplayManager* m = self.Get()) m->OnUserWinRound(username, isTie);
        },
        [self](const std::string& username) {
            if (GameplayManager* m = self.Get()) m->OnUserWinMatch(username);
        },
        [self] {
            if (GameplayManager* m = self.Get()) m->OnOpponentLeftMatch();
        },
        [self] {
            if (GameplayManager* m = self.Get()) m->OnCancelMatch();
        });
}

void GameplayManager::InitializeMatch() {
    Handle<GameplayManager> self(this);
    CloseDialog([self] {
        GameplayManager* m = self.Get();
        if (!m) return;
        // Tested after the close, not before it, because the opponent can leave while the dialog
        // is closing.
        if (RoundGoesOn())
            m->RequestSpawnOnVersusMode();
        else if (Room* room = Room::instance.Get())
            room->CheckForWinner();
    });
}

void GameplayManager::RequestSpawnOnVersusMode() {
    // This also runs the initializeGameplay reaction once per round, so whatever is connected
    // there has to cope with repeated calls.
    ConfigureCharacter();
    Respawn();
}

void GameplayManager::OnUserWinRound(const std::string& username, bool isTie) {
    // The winner's name is a player's: shown as written, never as markup.
    std::string text = isTie ? Text("tieRondMessage")
                             : platform::RichText::Escape(username) + " " + Text("winRoundMessage");
    OpenBox("result", text, 10, false, 275, nullptr, {});
    // The result stays for one second. The room is looked up and the round tested again
    // afterwards, since either can change during the wait.
    StartWait(1.0, [] {
        Room* room = Room::instance.Get();
        if (!room) return;
        if (RoundGoesOn())
            room->ReadyToNextRound();
        else
            room->CheckForWinner();
    });
}

void GameplayManager::OnUserWinMatch(const std::string& username) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    Handle<GameplayManager> self(this);
    // An open box, such as the round result, is closed first and the method then starts over. The
    // name is copied into the callback because the reference may not outlive this call.
    if (dialog && dialog->IsOpenned) {
        dialog->Close([self, username] {
            if (GameplayManager* m = self.Get()) m->OnUserWinMatch(username);
        });
        return;
    }
    // Placed after the restart above, so these run on the pass that goes on and not on the one
    // that only closes the box.
    Run(reactions.hideControlWindow);
    Run(reactions.stopRoundTimer);
    if (!dialog) return;
    // No advert service reports a loaded rewarded interstitial, so the bonus window never comes
    // first: the score request follows the notice's close directly.
    dialog->OnNotice(
        Text("resultTittle"), platform::RichText::Escape(username) + " " + Text("winMatchMessage"),
        [self] {
            // doubleReward is read when the notice closes, so a change made while it is shown
            // still counts.
            GameplayManager* m = self.Get();
            Room* room = Room::instance.Get();
            if (m && room) room->RequestScoreOnServer(m->doubleReward);
        },
        nullptr);
}

void GameplayManager::OnOpponentLeftMatch() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // Nothing is asked while the dialog is animating. InitializeMatch and the wait in
    // OnUserWinRound test RoundGoesOn themselves and reach CheckForWinner from there.
    if (dialog && dialog->OnAnimation) return;
    if (Room* room = Room::instance.Get()) room->CheckForWinner();
}

void GameplayManager::OnCancelMatch() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    Handle<GameplayManager> self(this);
    // Same restart as in OnUserWinMatch: the cancel box is opened on the second pass, after the
    // old one has closed.
    if (dialog && dialog->IsOpenned) {
        dialog->Close([self] {
            if (GameplayManager* m = self.Get()) m->OnCancelMatch();
        });
        return;
    }
    OpenBox("W.O", Text("opponentLeaveBeforeStart"), 10, false, 275,
            [] {
                CloseDialog([] {
                    if (NetworkClient* client = Client()) client->AbandonarPartida();
                });
            },
            {});
}

// ---- defeat, pause, failure ---------------------------------------------------------------------

void GameplayManager::PlayerDefeated() {
    Handle<GameplayManager> self(this);
    auto goOn = [self] {
        if (GameplayManager* m = self.Get()) m->OnPlayerDefeated();
    };
    // The item grid goes before the dialog, and only one of them is closed. `goOn` takes exactly
    // one of three paths: after the grid, after the dialog, or at once when neither is open.
    if (reactions.isItemGridOpen()) {
        GoOnAfter(reactions.closeItemGrid, goOn);
        return;
    }
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (dialog && dialog->IsOpenned) {
        dialog->IsOpenned = false;
        dialog->Close(goOn);
        return;
    }
    goOn();
}

void GameplayManager::OnPlayerDefeated() {
    Handle<GameplayManager> self(this);
    StartWait(1.0, [self] {
        GameplayManager* m = self.Get();
        if (!m) return;
        // A hunt area puts the interstitial step between the defeat and the spawn window; other
        // maps open the window right after the second has passed.
        if (m->reactions.huntArea()) {
            GoOnAfter(m->reactions.requestInterstitial, [self] {
                if (GameplayManager* again = self.Get()) again->OpenSpawnWindow();
            });
            return;
        }
        m->OpenSpawnWindow();
    });
}

void GameplayManager::Pause() {
    SoundManager::ButtonClick();
    Run(reactions.showBottomBanner);
    // Only a flag: this method stops nothing in the match itself. The close button clears it
    // again, while leaving through the other button keeps it set.
    Paused = true;
    Handle<GameplayManager> self(this);
    OpenBox("Pause", Text("leaveRoomMessage"), 11, true, 300,
            [self] {
                GameplayManager* m = self.Get();
                if (!m) return;
                Run(m->reactions.destroyBanner);
                CloseDialog(nullptr);
                m->Paused = false;
            },
            {{Text("leaveRoom"), [self] {
                  SoundManager::ButtonClick();
                  GameplayManager* m = self.Get();
                  if (!m) return;
                  Run(m->reactions.goodByeCamera);
                  Run(m->reactions.hideControlWindow);
                  Run(m->reactions.destroyBanner);
                  // The reactions above take effect at the press, but the client leaves only after
                  // the dialog has closed.
                  CloseDialog([] {
                      if (NetworkClient* client = Client()) client->AbandonarPartida();
                  });
              }}});
}

void GameplayManager::OnRequestFail(int /*errorId*/) {
    // Makes the handler for either choice: answer(false) for the close button, answer(true) for
    // the confirm button. `retry` is copied into both lambdas, since they run after this method
    // has returned.
    auto answer = [](bool retry) {
        return [retry] {
            CloseDialog([retry] {
                if (NetworkClient* client = Client()) client->OnOnRequestFailConfirmation(retry);
            });
        };
    };
    OpenBox("Error", Text("insertScoreErrorMessage"), 11, true, 300, answer(false),
            {{Text("confirmTittle"), answer(true)}});
}

// ---- leaving ------------------------------------------------------------------------------------

void GameplayManager::OpenAnimation(std::function<void()> onOpen) {
    WindowAnimation* curtain = _animation.Get();
    // Without a curtain `onOpen` still runs, so leaving for the menu does not depend on the
    // animation.
    if (!curtain) {
        if (onOpen) onOpen();
        return;
    }
    curtain->OverrideAlpha(1.2f);
    curtain->JustOpen(std::move(onOpen));
}

void GameplayManager::RequestLoadMainScene() {
    // The spawn listeners go first, so a spawn that arrives while the curtain is covering the
    // screen no longer reaches them.
    if (auto* configuration = platform::GameObject::FindObjectOfType<GameplayConfiguration>())
        configuration->onPlayerSpawn.Clear();
    Run(reactions.destroyBanner);
    NetworkClient* client = Client();
    // Read now and captured by value, because the client may be gone once the curtain covers the
    // screen.
    const bool ranked = client && client->IsRankedMatch;
    Handle<GameplayManager> self(this);
    OpenAnimation([self, ranked] {
        GameplayManager* m = self.Get();
        if (!m) return;
        auto goOn = [self] {
            if (GameplayManager* again = self.Get()) again->LoadMainScene();
        };
        if (ranked)
            GoOnAfter(m->reactions.requestInterstitial, goOn);
        else
            goOn();
    });
}

void GameplayManager::LoadMainScene() {
    Handle<GameplayManager> self(this);
    StartWait(0.2, [self] {
        // The sound needs the manager, but the load below needs only the hub and its master
        // configuration, so each has its own check.
        if (GameplayManager* m = self.Get()) Run(m->reactions.setMenuSound);
        StaticComponents* hub = StaticComponents::instance.Get();
        if (!hub || !hub->Orvane()) return;
        platform::SceneManager::LoadScene(hub->Orvane()->SceneSettings().MainScene());
    });
}
