#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/PHPService.h"
#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Seam.h"

// The two item flows several screens share. The purchase: refuse an item already owned, offer the
// item's prices in the price chooser, buy behind the network-wait box, confirm, refresh the coin
// balances, then call the screen back. The sync: download the item catalogue and the owned items,
// each once per run, before a screen that needs them opens.
class ItemServiceManager : public platform::Behaviour {
public:
    using Action = std::function<void()>;
    using OnSelect = std::function<void(const APICoinStore& coin, int amount)>;
    using Owner = PHPService::Owner;

    // The backend's refusal of a purchase the balance does not cover.
    static constexpr int kInsufficientFunds = 402;

    // The price chooser: offers the prices and calls `onSelectEvent` with the one the player picks
    // (which the balance covers) and the amount; otherwise it closes and calls `onCloseEvent`.
    platform::Seam<void(const std::vector<APICoinStore>& prices, Action onCloseEvent,
                        OnSelect onSelectEvent)>
        requestPrice{"ItemServiceManager.requestPrice"};
    // Closes the chooser, then calls `onCloseEvent`.
    platform::Seam<void(Action onCloseEvent)> closePrice{"ItemServiceManager.closePrice"};

    // The hub's manager, found on first use.
    static platform::EngineHandle<ItemServiceManager> instance;
    static ItemServiceManager* Instance();

    // Buys one catalogue item; `onPurchaseSucess` runs (while `owner` lives) once the coins are
    // refreshed after the purchase, and never after a failure.
    void RequestPurchase(int itemId, Action onPurchaseSucess, Owner owner);
    // Owned with an amount above 0.
    bool AlreadyPurchased(int itemId) const;
    const APIItem* GetItem(int itemId) const;
    // The purchase with the price the player chose.
    void RequestPurchaseItem(const APICoinStore& coin, int amount, int itemId,
                             Action onPurchaseSucess, Owner owner);
    // The item catalogue and the owned items are downloaded.
    bool IsSynchonized() const;
    // Downloads what is missing, one list after the other behind the wait box, then calls
    // `onSyncComplete`; at once when nothing is missing. A failure shows its code and stops.
    void Sync(Action onSyncComplete, Owner owner);
    // The notice of a failed purchase: the money text only for the backend's refusal for funds.
    static std::string PurchaseFailText(int code);

private:
    void OnPurchaseItemSucess(Action onPurchaseSucess, Owner owner);
    void OnPurchaseItemFail(int code);
    void OnSyncSucess(Action onSyncComplete, Owner owner);
    void OnSyncFail(int code);
};

// The price chooser until the economy's is assembled: it offers one alternative, the first price
// the balance covers, and takes it with an amount of 1; without one it closes.
void ConnectSinglePriceChooser(ItemServiceManager& manager);
