/*
 * Answers the lobby's buttons by routing them to the hub's services, the shared dialog and the
 * seams filled elsewhere. Play and slot choice share one pattern: when something is missing they
 * start its download and pass themselves on as the continuation, so a restart checks everything
 * again from the top. Callbacks keep a Handle to the lobby and resolve it before use, since the
 * window may be gone by then. Initialize has to run first, as it sets the cached instance and the
 * menu that CloseWindow needs.
 */
#include "core/LobbyManager.h"

#include <memory>

#include "core/CodeHandler.h"
#include "core/CustomCharacter.h"
#include "core/GameOptions.h"
#include "core/GooglePlayLogin.h"
#include "core/InventoryService.h"
#include "core/ItemServiceManager.h"
#include "core/LobbyUser.h"
#include "core/MenuComponents.h"
#include "core/MenuManager.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserCharacter.h"
#include "core/UserData.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "platform/engine/Log.h"
#include "platform/net/Links.h"
#include "platform/ui/Controls.h"
#include "ui/FlexibleWindow.h"

platform::EngineHandle<LobbyManager> LobbyManager::instance;

namespace {

// Reads the cached hub without creating it, so callers check for null.
StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

// The review prompt is asked of accounts above this level at each lobby creation.
constexpr int kReviewLevel = 4;

void CloseDialog() {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}

}  // namespace

// The menu and the cached instance are set before the hub is checked, so they hold even when there
// is no profile yet. An account at level 4 is not asked for a review, one at level 5 is.
void LobbyManager::Initialize(MenuManager* menuManager) {
    _menuManager = menuManager;
    instance = this;
    StaticComponents* hub = Hub();
    if (!hub || !hub->userProfile) return;
    hub->userProfile->UpdateCurrencySlots();
    if (hub->userProfile->userData.data.userData.level > kReviewLevel && hub->GooglePlayLogin)
        hub->GooglePlayLogin->RequestReview();
}

void LobbyManager::Click() const {
    if (StaticComponents* hub = Hub(); hub && hub->soundManager)
        hub->soundManager->PlayButtonSound();
}

void LobbyManager::Notice(const std::string& tittle, const std::string& message) {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->RequestNotice(tittle, message, CloseDialog, nullptr);
}

// The gifts are copied into pairs of coin id and amount, because the popup opens only after the
// player dismisses the notice and must not depend on the profile's list still being the same. The
// popup is requested from the Close callback, so it follows the notice instead of competing with
// it.
void LobbyManager::OnLoadComponent() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->userProfile) return;
    const auto& gifts = hub->userProfile->userData.data.dailyGiftData;
    if (gifts.empty()) return;
    std::vector<std::pair<int, int>> coins;
    for (const auto& gift : gifts) coins.emplace_back(static_cast<int>(gift.coin_id), gift.amount);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<LobbyManager> self(this);
    dialog->RequestNotice(
        TranslateHandler::GetMessage("gift"), TranslateHandler::GetMessage("dailyGiftMessage"),
        [self, coins] {
            if (FlexibleWindow* box = FlexibleWindow::Instance())
                box->Close([self, coins] {
                    if (LobbyManager* lobby = self.Get()) lobby->showGiftCoins(coins);
                });
        },
        nullptr);
}

void LobbyManager::CloseWindow() {
    if (MenuManager* menu = _menuManager.Get()) menu->CloseWindow(false);
}

void LobbyManager::EnableLeftBorder(bool value) {
    if (platform::GameObject* border = leftBorder.Get()) border->SetActive(value);
}

void LobbyManager::OnConnectToServer(bool value) {
    if (platform::Button* chat = buttonChat.Get()) chat->interactable = value;
    if (platform::Button* room = buttonRoom.Get()) room->interactable = value;
}

void LobbyManager::TellConnectionState() {
    OnConnectToServer(isConnected());
}

// Checks in a fixed order and returns at the first thing missing. The slot checks end in a notice
// and leave the next step to the player; the character, item and guild steps receive `again`,
// which enters here from the top. With both the character and the item lists missing, the first
// pass loads the character, the second syncs the items and the third reaches the guild. This
// relies on each download making its own check pass, otherwise the restart would ask for it again.
void LobbyManager::PlayOrConnect() {
    Click();
    StaticComponents* hub = Hub();
    if (!hub) return;
    switch (slotState()) {
        case SlotState::NoSlot:
            return Notice("Attention",
                          "Você não tem nenhum personagem criado, crie um para prosseguir.");
        case SlotState::NoSelection:
            return Notice("Attention", "Selecione um slot para prosseguir.");
        case SlotState::Ready:
            break;
    }
    platform::Handle<LobbyManager> self(this);
    Action again = [self] {
        if (LobbyManager* lobby = self.Get()) lobby->PlayOrConnect();
    };
    // The slot's id is the server character's.
    const int id = hub->UserData() ? hub->UserData()->currentSlot : -1;
    // An id of 0 or below, including the -1 used without user data, skips this download.
    if (id > 0 && hub->UserInventory() && !hub->UserInventory()->GetCharacter(id))
        return RequestCharacterData(id, again);
    if (ItemServiceManager* items = ItemServiceManager::Instance();
        items && !items->IsSynchonized())
        return items->Sync(again, this);
    if (syncGuild(again)) return;
    playOrConnect();
}

// Opens the wait box first and sends the request from its callback. On success `onRequestSucess`
// is handed to the box's Close rather than called directly, because the continuation may need the
// same dialog for a box of its own.
void LobbyManager::RequestCharacterData(int characterId, Action onRequestSucess) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<LobbyManager> self(this);
    dialog->OnNetworkRequest([self, characterId, onRequestSucess] {
        StaticComponents* hub = Hub();
        LobbyManager* lobby = self.Get();
        if (!hub || !lobby || !hub->InventoryService()) return;
        // The loaded character is not passed on: both callers look it up in the inventory again
        // when they restart.
        hub->InventoryService()->RequestCharacterData(
            characterId,
            [onRequestSucess](const UserCharacter&) {
                if (FlexibleWindow* box = FlexibleWindow::Instance()) box->Close(onRequestSucess);
            },
            [](int code) {
                // Code 0 is shown as "(no answer)", while 500 is shown as "(code 500)".
                platform::Log::Info("error code: ", code);
                // The wait box has no close button of its own: the failure gets one.
                if (FlexibleWindow* box = FlexibleWindow::Instance())
                    box->OverrideNotice("ERROR: the character could not be loaded (" +
                                            (code == 0 ? std::string("no answer")
                                                       : "code " + std::to_string(code)) +
                                            ")",
                                        CloseDialog);
            },
            lobby);
    });
}

// Runs twice for a slot whose character is not loaded: the first pass requests it, and the second,
// started by the success callback, finds it and goes on. The captured shared pointer keeps the
// slot alive in between. A failed load leaves the current slot as it was.
void LobbyManager::OnSelectCharacterSlot(std::shared_ptr<CustomCharacter> targetSlot) {
    StaticComponents* hub = Hub();
    if (!targetSlot || !hub || !hub->UserData() || !hub->UserInventory()) return;
    if (!hub->UserInventory()->GetCharacter(targetSlot->slotId)) {
        platform::Handle<LobbyManager> self(this);
        return RequestCharacterData(targetSlot->slotId, [self, targetSlot] {
            if (LobbyManager* lobby = self.Get()) lobby->OnSelectCharacterSlot(targetSlot);
        });
    }
    // The slot becomes current before the window opens, since the settings window works on the
    // current slot.
    hub->UserData()->SetSlot(*targetSlot);
    openCharacterSettings(targetSlot);
}

// Asks for the connection at the moment of the click, because the buttons are only as up to date
// as the last OnConnectToServer.
void LobbyManager::OpenRooms() {
    Click();
    if (isConnected())
        openRooms();
    else
        Notice("Error", "Connect to server first...");
}

void LobbyManager::OpenCode() {
    Click();
    if (MenuComponents* registry = MenuComponents::Instance())
        if (CodeHandler* codes = registry->CodeHandler()) codes->RequestCode();
}

void LobbyManager::OpenCustomization() {
    Click();
    openSlots();
}

// Searches the scene on each click instead of keeping a handle, and does nothing when no options
// object is found.
void LobbyManager::OpenOptions() {
    if (GameOptions* options = platform::GameObject::FindObjectOfType<GameOptions>())
        options->RequestOpen();
}

void LobbyManager::OpenDiscord() {
    platform::Links::OpenURL(discordURL);
}

void LobbyManager::OpenXmasEvent() {
    Click();
    Notice(TranslateHandler::GetMessage("xmasTittle"),
           TranslateHandler::GetMessage("xmasDescription"));
}
