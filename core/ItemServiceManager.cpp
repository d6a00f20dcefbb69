/*
 * Runs the purchase and sync flows for items as chains of callbacks that pass through the price
 * chooser, the dialog and the web service. A purchase chooses a price, closes the chooser, sends
 * the request from within the dialog and then refreshes the coins before the caller hears of
 * success. Sync repeats itself until both the catalogue and the owned items are loaded. Since the
 * manager can be gone between two steps, the callbacks hold a handle to it and check it again. The
 * price chooser functions must be connected before a purchase is requested.
 */
#include "core/ItemServiceManager.h"

#include "core/APIDatabase.h"
#include "core/InventoryService.h"
#include "core/StaticComponents.h"
#include "core/UserCoinManager.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/FlexibleWindow.h"

using platform::Handle;
using platform::Log;

platform::EngineHandle<ItemServiceManager> ItemServiceManager::instance;

namespace {

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

// The scene's dialog; without one (its template missing) the flow cannot show its boxes.
FlexibleWindow* Dialog() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) Log::Error("item flows: the scene has no dialog to show their boxes");
    return dialog;
}

}  // namespace

// Searches the scene when the stored handle is empty; the result is null if no such object is
// found.
ItemServiceManager* ItemServiceManager::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<ItemServiceManager>();
    return instance.Get();
}

// An entry with amount 0 does not count as owned, so such an item can be bought again.
bool ItemServiceManager::AlreadyPurchased(int itemId) const {
    const UserInventory* inventory = Hub() ? Hub()->UserInventory() : nullptr;
    const APIItemInventory* owned = inventory ? inventory->GetItem(itemId) : nullptr;
    return owned && owned->amount > 0;
}

const APIItem* ItemServiceManager::GetItem(int itemId) const {
    const APIDatabase* database = Hub() ? Hub()->APIDatabase() : nullptr;
    return database ? database->GetItem(itemId) : nullptr;
}

bool ItemServiceManager::IsSynchonized() const {
    StaticComponents* hub = Hub();
    return hub && hub->APIDatabase() && hub->UserInventory() &&
           hub->APIDatabase()->ItemDataDownloaded && hub->UserInventory()->ItemDataDownloaded;
}

// Code 0 stands for a missing response and gets its own text, so the player is not shown "code:
// 0".
std::string ItemServiceManager::PurchaseFailText(int code) {
    if (code == kInsufficientFunds) return "Dinheiro insuficiente!";
    if (code == 0) return "No answer from the server: check your internet connection";
    return "The purchase failed. code: " + std::to_string(code);
}

// An owned, unknown or unpriced item ends the flow here with a log line; the callback is not
// called, so a caller must not wait for it.
void ItemServiceManager::RequestPurchase(int itemId, Action onPurchaseSucess, Owner owner) {
    if (AlreadyPurchased(itemId)) {
        Log::Info("Item já foi comprado");
        return;
    }
    const APIItem* item = GetItem(itemId);
    if (!item) {
        Log::Info("error: item not found");
        return;
    }
    // An item without prices is not for sale: there is nothing to choose from.
    if (!item->price || item->price->empty()) {
        Log::Info("error: item ", itemId, " has no price");
        return;
    }
    Handle<ItemServiceManager> self(this);
    // The close callback is null, so the caller is not told when no price gets chosen.
    requestPrice(*item->price, nullptr,
                 [self, itemId, onPurchaseSucess = std::move(onPurchaseSucess), owner](
                     const APICoinStore& coin, int amount) {
                     if (ItemServiceManager* manager = self.Get())
                         manager->RequestPurchaseItem(coin, amount, itemId, onPurchaseSucess,
                                                      owner);
                 });
}

void ItemServiceManager::RequestPurchaseItem(const APICoinStore& coin, int amount, int itemId,
                                             Action onPurchaseSucess, Owner owner) {
    Handle<ItemServiceManager> self(this);
    closePrice([self, coin, amount, itemId, onPurchaseSucess = std::move(onPurchaseSucess), owner] {
        FlexibleWindow* dialog = Dialog();
        if (!self || !dialog) return;
        dialog->OnNetworkRequest([self, coin, amount, itemId, onPurchaseSucess, owner] {
            ItemServiceManager* manager = self.Get();
            InventoryService* service = Hub() ? Hub()->InventoryService() : nullptr;
            if (!manager || !service) return;
            // The service takes the item id before the amount, the reverse of this method's own
            // order. The manager is the owner of this request, while the caller's owner is carried
            // along for the coin request that follows.
            service->RequestPurchaseItem(
                coin, itemId, amount,
                [self, onPurchaseSucess, owner](const std::string&) {
                    if (ItemServiceManager* m = self.Get())
                        m->OnPurchaseItemSucess(onPurchaseSucess, owner);
                },
                [self](int code) {
                    if (ItemServiceManager* m = self.Get()) m->OnPurchaseItemFail(code);
                },
                manager);
        });
    });
}

void ItemServiceManager::OnPurchaseItemSucess(Action onPurchaseSucess, Owner owner) {
    // The owned items are already those of the reply.
    FlexibleWindow* dialog = Dialog();
    if (!dialog) return;
    // The success callback is passed on to the coin request, not called here, so the caller
    // continues with fresh balances. Without a coin manager it is not called.
    dialog->OnOverrideNotice("purchase sucess!", [onPurchaseSucess, owner] {
        UserCoinManager* coins = Hub() ? Hub()->APIUserManager() : nullptr;
        if (!coins) return;
        coins->RequestUserCoin(onPurchaseSucess, owner);
    });
}

void ItemServiceManager::OnPurchaseItemFail(int code) {
    if (FlexibleWindow* dialog = Dialog())
        dialog->OnOverrideNotice(PurchaseFailText(code), nullptr);
}

// Fetches one missing list per pass. With neither loaded, the first pass gets the catalogue, the
// second the owned items, and the third finds both flags up and calls back. With both already
// loaded, the callback runs at once, without the dialog.
void ItemServiceManager::Sync(Action onSyncComplete, Owner owner) {
    if (IsSynchonized()) {
        if (owner && onSyncComplete) onSyncComplete();
        return;
    }
    FlexibleWindow* dialog = Dialog();
    if (!dialog) return;
    Handle<ItemServiceManager> self(this);
    dialog->OnNetworkRequest([self, onSyncComplete = std::move(onSyncComplete), owner] {
        ItemServiceManager* manager = self.Get();
        InventoryService* service = Hub() ? Hub()->InventoryService() : nullptr;
        if (!manager || !service) return;
        auto done = [self, onSyncComplete, owner](const std::string&) {
            if (ItemServiceManager* m = self.Get()) m->OnSyncSucess(onSyncComplete, owner);
        };
        auto failed = [self](int code) {
            if (ItemServiceManager* m = self.Get()) m->OnSyncFail(code);
        };
        // An absent catalogue cache also takes the first branch; the request's store step then
        // reports an error, so the sync ends in OnSyncFail instead of looping.
        const APIDatabase* database = Hub()->APIDatabase();
        if (!database || !database->ItemDataDownloaded)
            service->RequestAvaiableItem(done, failed, manager);
        else
            service->RequestInventoryItem(done, failed, manager);
    });
}

void ItemServiceManager::OnSyncSucess(Action onSyncComplete, Owner owner) {
    FlexibleWindow* dialog = Dialog();
    if (!dialog) return;
    Handle<ItemServiceManager> self(this);
    // The next pass starts from the closing of the box, because it may open the same dialog again
    // for its own request.
    dialog->Close([self, onSyncComplete, owner] {
        if (ItemServiceManager* manager = self.Get()) manager->Sync(onSyncComplete, owner);
    });
}

void ItemServiceManager::OnSyncFail(int code) {
    if (FlexibleWindow* dialog = Dialog())
        dialog->OnOverrideNotice("Error on download data. code: " + std::to_string(code), nullptr);
}

// Connects a chooser without a window: it takes the first price the account can pay, in list
// order, with amount 1. If the first of three prices is not covered and the second is, the second
// is chosen and the third is not looked at. Without an account no price counts as covered.
void ConnectSinglePriceChooser(ItemServiceManager& manager) {
    manager.requestPrice = [](const std::vector<APICoinStore>& prices,
                              ItemServiceManager::Action onCloseEvent,
                              ItemServiceManager::OnSelect onSelectEvent) {
        const UserProfile* profile = Hub() ? Hub()->UserProfile() : nullptr;
        for (const APICoinStore& price : prices)
            if (profile && profile->CompareCoin(price.price, price.coin_id)) {
                if (onSelectEvent) onSelectEvent(price, 1);
                return;
            }
        Log::Info("price chooser: the balances cover none of the ", prices.size(), " prices");
        if (onCloseEvent) onCloseEvent();
    };
    // There is no window to close, so the next step runs at once; leaving the callback out would
    // stop the purchase here.
    manager.closePrice = [](ItemServiceManager::Action onCloseEvent) {
        if (onCloseEvent) onCloseEvent();
    };
}
