/*
 * Shows the coin rewards of a new level in the shared dialog. Open remembers the level and has the
 * dialog run the web request; on success the dialog closes, the level's row is copied from the
 * hub's table and OpenWindow reopens the dialog with the rewards. Its close button then leaves the
 * room. A failed request shows its error code instead and does not reach OpenWindow.
 */
#include "economy/LevelUpManager.h"

#include <string>

#include "core/APILevelUp.h"
#include "core/GameDatabase.h"
#include "core/GenericService.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/engine/Log.h"
#include "records/CoinProperty.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/TextSettings.h"

using platform::Handle;

namespace {

// Four cells of 35 take 140 of the window's width of 300, spacing aside; a fifth reward starts a
// second row.
constexpr int kCellsPerRow = 4;
constexpr float kCellSize = 35;
constexpr float kWidth = 300;

}  // namespace

void LevelUpManager::Open(int level) {
    // The callbacks read this field when they run, not a copy, so it must keep its value until the
    // row has been looked up.
    targetLevel = level;
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    StaticComponents* hub = StaticComponents::instance.Get();
    GenericService* service = hub ? hub->GenericService() : nullptr;
    if (!dialog || !service) {
        platform::Log::Error("the level-up window has no dialog or web service");
        return;
    }
    // The callbacks run later, when the manager or the dialog may be gone, so they hold handles
    // and test them before use.
    Handle<LevelUpManager> self(this);
    Handle<FlexibleWindow> window(dialog);
    dialog->OnNetworkRequest([self, window, service] {
        LevelUpManager* manager = self.Get();
        if (!manager) return;
        service->RequestLevelUpData(
            manager->targetLevel,
            [self, window](const std::string&) {
                // The answer's text is not used; the row comes from the hub's level-up table.
                FlexibleWindow* box = window.Get();
                if (!box) return;
                box->IsOpenned = false;
                // The rewards use this same dialog, so they are opened from its close callback and
                // not straight after the call.
                box->Close([self] {
                    LevelUpManager* m = self.Get();
                    StaticComponents* h = StaticComponents::instance.Get();
                    const APILevelUp* table = h ? h->LevelUp() : nullptr;
                    const LevelUPData* row = m && table ? table->GetData(m->targetLevel) : nullptr;
                    if (!m) return;
                    // A level without a row leaves the dialog closed, with only a warning in the
                    // log.
                    if (!row) {
                        platform::Log::Warning("level up data null");
                        return;
                    }
                    // Copied, because the window's content is built in a later callback and should
                    // not depend on the table still being there.
                    m->data = *row;
                    m->OpenWindow();
                });
            },
            [window](int code) {
                if (FlexibleWindow* box = window.Get())
                    box->OverrideNotice("error code: " + std::to_string(code), [window] {
                        if (FlexibleWindow* b = window.Get()) {
                            b->IsOpenned = false;
                            b->Close(nullptr);
                        }
                    });
            },
            manager);
    });
}

void LevelUpManager::OpenWindow() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<LevelUpManager> self(this);
    Handle<FlexibleWindow> window(dialog);
    dialog->ExternalOpen([self, window] {
        LevelUpManager* manager = self.Get();
        FlexibleWindow* w = window.Get();
        if (!manager || !w) return;
        w->ConfigureTittle("Level Up!");
        // The dialog is shared, so elements of an earlier use must go before new ones are
        // requested.
        w->Clear();
        const TextSettings style(platform::TextAlignment::Center, 11, platform::Color::White());
        w->RequestElement<FlexibleText>(
            FlexibleTextSettings(TranslateHandler::GetMessage("levelUPmessage"), style));
        w->RequestElement<FlexibleText>(
            FlexibleTextSettings("\n " + TranslateHandler::GetMessage("reward"), style));
        FlexibleImageGridSettings grid(
            kCellsPerRow, kCellSize,
            TextSettings(platform::TextAlignment::Bottom, 11, platform::Color::White()));
        StaticComponents* hub = StaticComponents::instance.Get();
        const GameDatabase* database = hub ? hub->GameDatabase.get() : nullptr;
        // Rewards keep the row's order; an empty list still adds a grid, with no cells.
        for (const LevelUpReward& reward : manager->data.rewardData) {
            const CoinProperty* coin = database ? database->GetCoin(reward.coin_id) : nullptr;
            // A coin without its record shows its amount on an empty cell.
            grid.Register(FlexibleImageData(std::to_string(reward.amount),
                                            coin ? coin->Icon() : platform::Sprite{}));
        }
        w->RequestElement<FlexibleImageGrid>(grid);
        w->Configure(kWidth);
        w->ConfigureCloseButton([self, window] {
            auto leave = [self] {
                if (LevelUpManager* m = self.Get()) m->LeaveRoom();
            };
            // Leaving must not depend on the dialog: it follows the close, or happens at once when
            // the dialog is gone.
            if (FlexibleWindow* box = window.Get())
                box->Close(leave);
            else
                leave();
        });
    });
}

void LevelUpManager::LeaveRoom() {
    // The seam's target is bound from outside, which keeps this class independent of the gameplay
    // manager.
    leaveRoom();
}
