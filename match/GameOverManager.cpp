/*
 * Carries the end of a match from the raw result string to the exit from the arena. Configure
 * parses the string through Read and stores it, OpenWindow shows it, and closing that window
 * starts RefreshAccount, which ends in the level-up window or in LeaveRoom. Each step is started
 * from a dialog callback of the one before, so the order rests on that chain. The result is kept
 * in gameOverData because the window is filled later, inside such a callback.
 */
#include "match/GameOverManager.h"

#include <utility>

#include "core/APIUser.h"
#include "core/GameDatabase.h"
#include "core/GenericService.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserProfile.h"
#include "match/GameplayManager.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "records/CoinProperty.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleScore.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/TextSettings.h"

using platform::Handle;

namespace {

constexpr int kCellsPerRow = 4;
constexpr float kCellWidth = 35;
constexpr float kWidth = 300;
constexpr platform::Vector2 kBackgroundOffset{0, 22};

// Zero stands for a missing hub or profile. RefreshAccount calls this before and after the
// request, so with no profile both times it compares 0 with 0 and sees no rise.
int AccountLevel() {
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserProfile* profile = hub ? hub->UserProfile() : nullptr;
    return profile ? profile->UserData().data.userData.Level() : 0;
}

}  // namespace

int GameOverManager::GetTotalDefeat(const GameOverData& data) {
    int total = 0;
    for (const Score& score : data.scoreData) total += score.defeat;
    return total;
}

int GameOverManager::GetTotalDefeated(const GameOverData& data) {
    int total = 0;
    for (const Score& score : data.scoreData) total += score.defeated;
    return total;
}

// The totals are computed here and overwrite whatever kill and death held after parsing: two
// scores with defeat 3 and 5 give a kill of 8. A failed parse is returned as it is, before the
// value is touched.
platform::Result<GameOverData> GameOverManager::Read(const std::string& data) {
    auto read = platform::ReadWebReply<GameOverData>(data, "", "the match result");
    if (!read) return read;
    GameOverData& result = read.Value();
    result.kill = GetTotalDefeat(result);
    result.death = GetTotalDefeated(result);
    return read;
}

void GameOverManager::Configure(const std::string& data, bool isRankedMatch) {
    if (data.empty()) {
        platform::Log::Error("Error: Game over");
        return;
    }
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    Handle<GameOverManager> self(this);
    // An open dialog is closed first, and Configure then starts over from the close callback. The
    // string is captured by value because the caller's reference may be gone by then.
    if (dialog && dialog->IsOpenned) {
        dialog->Close([self, data, isRankedMatch] {
            if (GameOverManager* manager = self.Get()) manager->Configure(data, isRankedMatch);
        });
        return;
    }
    auto read = Read(data);
    if (!read) {
        platform::Log::Error("Error: Game over: ", read.ErrorMessage());
        return;
    }
    gameOverData = std::move(read.Value());
    OpenWindow();
}

void GameOverManager::OpenWindow() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<GameOverManager> self(this);
    Handle<FlexibleWindow> window(dialog);
    dialog->ExternalOpen([self, window] {
        GameOverManager* manager = self.Get();
        FlexibleWindow* w = window.Get();
        if (!manager || !w) return;
        const GameOverData& result = manager->gameOverData;
        w->ClearFlexibleButtonData();
        w->Clear();
        w->ConfigureTittle("Game Over");
        const TextSettings centred(platform::TextAlignment::Center, 10, platform::Color::White());
        w->RequestElement<FlexibleText>(
            FlexibleTextSettings(TranslateHandler::GetMessage("statistics"), centred));
        w->RequestElement<FlexibleScore>(result);
        // The reward section depends on coins alone: without any, the heading and the whole grid
        // are left out, the trophy cell included.
        if (!result.coin.empty()) {
            w->RequestElement<FlexibleText>(FlexibleTextSettings(
                "\n " + TranslateHandler::GetMessage("gameplayReward"), centred));
            FlexibleImageGridSettings grid(
                kCellsPerRow, kCellWidth,
                TextSettings(platform::TextAlignment::Bottom, 10, platform::Color::White()));
            // The trophy cell is registered before the coins and so comes first. It takes one of
            // the 4 places in a row: a score with 4 coins makes 5 cells and needs a second row.
            if (result.score > 0)
                grid.Register(FlexibleImageData(std::to_string(result.score), kTrophyIcon));
            StaticComponents* hub = StaticComponents::instance.Get();
            const GameDatabase* database = hub ? hub->GameDatabase.get() : nullptr;
            for (const GameplayCoin& coin : result.coin) {
                // A coin id the database does not know still gets its cell, with the amount and an
                // empty sprite, so no winnings go missing from the list.
                const CoinProperty* property = database ? database->GetCoin(coin.coin_id) : nullptr;
                grid.Register(FlexibleImageData(std::to_string(coin.amount),
                                                property ? property->Icon() : platform::Sprite{}));
            }
            w->RequestElement<FlexibleImageGrid>(grid);
        }
        w->SetBackgroundOffset(kBackgroundOffset);
        w->Configure(kWidth);
        w->ConfigureCloseButton([self, window] {
            FlexibleWindow* box = window.Get();
            // Kept apart from the close call so that the refresh runs even when the window no
            // longer exists.
            auto next = [self] {
                if (GameOverManager* m = self.Get()) m->RefreshAccount();
            };
            if (box)
                box->Close(next);
            else
                next();
        });
    });
}

void GameOverManager::RefreshAccount() {
    // Read before the request and captured by value, because the profile may hold the new level
    // once the reply is in. Reading it later would leave nothing to compare.
    const int level = AccountLevel();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    StaticComponents* hub = StaticComponents::instance.Get();
    GenericService* service = hub ? hub->GenericService() : nullptr;
    if (!dialog || !service) {
        platform::Log::Error("the account cannot be refreshed after the match");
        return;
    }
    Handle<GameOverManager> self(this);
    Handle<FlexibleWindow> window(dialog);
    dialog->OnNetworkRequest([self, window, service, level] {
        if (!self) return;
        service->RequestUserData(
            [self, window, level](const std::string&) {
                FlexibleWindow* box = window.Get();
                auto next = [self, level] {
                    GameOverManager* manager = self.Get();
                    if (!manager) return;
                    // Only a strict rise opens the level-up window: 12 to 13 opens it for 13,
                    // while 12 to 12 goes straight to LeaveRoom.
                    const int now = AccountLevel();
                    if (now > level)
                        manager->openLevelUp(now);
                    else
                        manager->LeaveRoom();
                };
                // A vanished dialog must not strand the player, so the next step runs directly
                // instead of from the close callback.
                if (!box) return next();
                box->IsOpenned = false;
                box->Close(next);
            },
            [window](int code) {
                FlexibleWindow* box = window.Get();
                if (!box) return;
                box->OverrideNotice("error code: " + std::to_string(code), [window] {
                    if (FlexibleWindow* b = window.Get()) {
                        b->IsOpenned = false;
                        b->Close(nullptr);
                    }
                });
            },
            self.Get());
    });
}

void GameOverManager::LeaveRoom() {
    if (GameplayManager* manager = GameplayManager::Instance()) manager->RequestLoadMainScene();
}
