/*
 * Keeps the local fighter's values and passes them to the bars, fills the hotspot buttons, and
 * routes the HUD's buttons to the arena's other parts. Those parts are looked up at each press,
 * and a missing one generally makes the press do nothing. The bag is the long path: with fresh
 * loot it goes through the network dialog, a score sync and a coin download before openInventory
 * runs.
 */
#include "match/GameplayHUD.h"

#include "core/GameOptions.h"
#include "core/PHPService.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserCoinManager.h"
#include "match/GameplayChat.h"
#include "match/GameplayComponents.h"
#include "match/GameplayManager.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/DynamicBar.h"
#include "ui/DynamicButton.h"
#include "ui/FlexibleWindow.h"
#include "world/InteractableAction.h"

platform::EngineHandle<GameplayHUD> GameplayHUD::instance;

void GameplayHUD::Awake() {
    instance = this;
}

void GameplayHUD::OnChangeHealth(float value) {
    // The value is stored before the bar is looked up, so it stays right on a HUD without a health
    // bar.
    health = value;
    DynamicBar* bar = healthBar.Get();
    if (!bar) return;
    // The bar's current value decides the direction: from 0.8, a new value of 0.5 goes to
    // Decrease, while 0.8 or 0.9 goes to Increase.
    if (value < bar->CurrentValue())
        bar->Decrease(value);
    else
        bar->Increase(value);
}

void GameplayHUD::OnChangeEnergy(float value) {
    energy = value;
    energyBar.SetValue(value);
}

void GameplayHUD::OnChangeStamina(float value) {
    stamina = value;
    staminaBar.SetValue(value);
}

void GameplayHUD::OnChangeSoul(float value) {
    soul = value;
    soulBar.SetValue(value);
}

void GameplayHUD::ResetComponent() {
    health = 1;
    if (DynamicBar* bar = healthBar.Get()) bar->ResetComponent();
    // The energy bar keeps what it shows: the fighter's charging part keeps it up to date.
    soul = soulBar.defaultValue;
    soulBar.Reset();
    stamina = staminaBar.defaultValue;
    staminaBar.Reset();
}

void GameplayHUD::ConfigureInteractableAction(const std::vector<InteractableAction>& data) {
    // Clearing first keeps the previous hotspot's actions from staying on buttons the new list
    // does not reach: after four actions, a list of two leaves the other two cleared.
    ClearDynamicButtons();
    for (size_t i = 0; i < data.size() && i < dynamicButtons.size(); ++i)
        if (DynamicButton* button = dynamicButtons[i].Get()) button->Configure(data[i]);
}

void GameplayHUD::ClearDynamicButtons() {
    for (const auto& handle : dynamicButtons)
        if (DynamicButton* button = handle.Get(); button && button->Initialized) button->Clear();
}

void GameplayHUD::OpenOptions() {
    // The shared dialog may hold the spawn window or a match result: the options would take
    // its place and its buttons with it.
    if (FlexibleWindow* dialog = FlexibleWindow::instance.Get(); dialog && dialog->IsOpenned) {
        platform::Log::Info("options: the dialog is in use");
        return;
    }
    if (GameOptions* options = platform::GameObject::FindObjectOfType<GameOptions>())
        options->RequestOpen();
}

namespace {

void ButtonSound() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
}

}  // namespace

void GameplayHUD::Pause() {
    if (GameplayManager* flow = GameplayManager::Instance()) flow->Pause();
}

void GameplayHUD::OpenChat() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (GameplayChat* chat = arena ? arena->Chat.Get() : nullptr) chat->Open();
}

void GameplayHUD::EnableChat() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (GameplayUI* ui = arena ? arena->MatchUI.Get() : nullptr) ui->ShowHideChat();
}

void GameplayHUD::OpenAbility() {
    ButtonSound();
    openAbility();
}

void GameplayHUD::OpenInventory() {
    ButtonSound();
    Room* room = Room::instance.Get();
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = hub ? hub->networkClient : nullptr;
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // Without fresh loot there is nothing to synchronise, and without a room, connection or dialog
    // no way to do it, so the bag opens directly.
    if (!room || !room->PlayerCatchLoot || !client || !dialog) {
        openInventory();
        return;
    }
    // The loot is counted on the server first, then the balances are downloaded again.
    platform::Handle<GameplayHUD> self(this);
    dialog->OnNetworkRequest([self, client] {
        // The number of waiting callbacks before the request; SyncScore adds one when it sends,
        // which is how the check below tells a sent request from an unsent one.
        const size_t waiting = client->onSyncScore.size();
        auto then = [self] {
            // Cleared only once the sync is answered. After an unsent request the flag stays set,
            // so the next press of the bag button tries again.
            if (Room* r = Room::instance.Get()) r->PlayerCatchLoot = false;
            auto open = [self] {
                if (GameplayHUD* hud = self.Get()) hud->openInventory();
            };
            // The dialog is looked up again because it may have gone while the request was under
            // way.
            FlexibleWindow* box = FlexibleWindow::Instance();
            auto refresh = [self, open] {
                StaticComponents* h = StaticComponents::instance.Get();
                // The download is tied to this HUD as its owner. If the HUD, hub or user manager
                // is missing, `open` runs at once, and it does nothing when the HUD is gone.
                if (GameplayHUD* hud = self.Get(); hud && h && h->_APIUserManager)
                    h->_APIUserManager->RequestUserCoin(open, PHPService::Owner(hud));
                else
                    open();
            };
            if (box) {
                box->Close(refresh);
            } else {
                refresh();
            }
        };
        client->SyncScore(then);
        // Not sent (no connection): nothing will answer, so the box does not wait.
        if (client->onSyncScore.size() == waiting)
            if (FlexibleWindow* box = FlexibleWindow::Instance())
                box->Close([self] {
                    if (GameplayHUD* hud = self.Get()) hud->openInventory();
                });
    });
}
