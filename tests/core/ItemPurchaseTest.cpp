#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/APIDatabase.h"
#include "core/ItemServiceManager.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserCoinManager.h"
#include "core/UserInventory.h"
#include "core/UserProfile.h"
#include "platform/engine/GameObject.h"
#include "tests/core/StandinAccount.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::StandinAccountTest;

namespace {

// A key for TranslateHandler, not the text that appears in the box.
constexpr const char* kWaitText = "networkRequestMessage";

class ItemPurchaseTest : public StandinAccountTest {
protected:
    ItemServiceManager& Manager() { return *ItemServiceManager::Instance(); }
    int Coin(CoinType type) {
        // A missing coin entry gives -1, which keeps it distinct from a balance of 0.
        const APICoin* coin = hub->UserProfile()->GetCoin(type);
        return coin ? coin->value : -1;
    }
    int Owned(int itemId) {
        // No entry and an amount of 0 both read as 0, so this also works for ids the catalogue
        // lacks, such as 99.
        const APIItemInventory* item = hub->UserInventory()->GetItem(itemId);
        return item ? item->amount : 0;
    }
    // Both lists downloaded through the sync flow; true when it called back.
    bool Synchronised() {
        bool done = false;
        Manager().Sync([&] { done = true; }, hub);
        // Callers assert this result, so a sync that never calls back ends the test before it buys
        // anything.
        return RunUntil([&] { return done; });
    }
    // The wait box's text as the dialog shows it.
    std::string WaitText() { return TranslateHandler::GetMessage(kWaitText); }
};

TEST_F(ItemPurchaseTest, SyncDownloadsTheCatalogueThenTheOwnedItemsOnceEachBehindTheWaitBox) {
    SignIn();
    ASSERT_NE(ItemServiceManager::Instance(), nullptr) << "a part of the hub";
    bool done = false;
    Manager().Sync([&] { done = true; }, hub);
    EXPECT_FALSE(done);
    ASSERT_TRUE(WaitForText(WaitText()));
    EXPECT_FALSE(CloseButton() && Shown(CloseButton())) << "the wait box has no way out";
    // One box per list: it closes after the catalogue and opens again for the owned items.
    int boxes = 1;
    bool shown = true;
    ASSERT_TRUE(RunUntil([&] {
        bool now = DialogShown();
        // Adds one only on a change from hidden to shown. The first box is already up, hence the
        // starting values 1 and true; hidden and then shown again makes 2, however many polls see
        // the same box.
        boxes += now && !shown;
        shown = now;
        return done;
    }));
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(hub->APIDatabase()->ItemDataDownloaded);
    EXPECT_TRUE(hub->UserInventory()->ItemDataDownloaded);
    EXPECT_TRUE(Manager().IsSynchonized());

    // Once both are in, a sync calls back at once, showing nothing.
    bool again = false;
    Manager().Sync([&] { again = true; }, hub);
    EXPECT_TRUE(again);
    EXPECT_FALSE(DialogShown());

    // A refusal shows its code and stops there.
    hub->APIDatabase()->ItemDataDownloaded = false;
    // With the catalogue's flag cleared, Sync has to send a request again; otherwise it would call
    // back at once, as above, and the forged token would never be tried.
    hub->PHPService->Initialize("Bearer forged");
    bool failed = false;
    Manager().Sync([&] { failed = true; }, hub);
    ASSERT_TRUE(WaitForText("Error on download data. code: 401"));
    CloseBox();
    EXPECT_FALSE(DialogShown());
    engine().RunFor(0.5);
    // The flag is set by the sync's ordinary callback, so false here means that a failed download
    // never reports completion.
    EXPECT_FALSE(failed);
}

// Balance before, the purchase, the coin refresh, the item owned after.
TEST_F(ItemPurchaseTest, APurchaseDebitsTheCoinsGrantsTheItemAndCallsBackAfterTheRefresh) {
    SignIn();
    ASSERT_TRUE(Synchronised());
    ASSERT_EQ(Coin(CoinType::coin1), 500);
    ASSERT_EQ(Owned(1), 0);
    int bought = 0;
    Manager().RequestPurchase(
        1, [&] { ++bought; }, hub);
    ASSERT_TRUE(WaitForText("purchase sucess!"));
    EXPECT_EQ(Owned(1), 1) << "the reply's owned items";
    EXPECT_EQ(Coin(CoinType::coin1), 500) << "not yet refreshed";
    EXPECT_EQ(bought, 0);
    // The notice holds the flow: only after it closes do the refreshed coins arrive, 500 - 100 =
    // 400, followed by the callback.
    CloseBox();
    ASSERT_TRUE(RunUntil([&] { return bought > 0; }));
    EXPECT_EQ(Coin(CoinType::coin1), 400);
    EXPECT_EQ(Backend([](standin::Account& a) { return a.items[1]; }), 1);
    EXPECT_TRUE(standinLog.Contains("web: Ann bought 1 of item 1 for 100 of coin 1"));
    // RunUntil stopped at the first callback; the extra half second would expose a second one.
    engine().RunFor(0.5);
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(DialogShown());

    // Owned now: the flow stops at once, with its line.
    testing_support::LogCapture lines;
    Manager().RequestPurchase(
        1, [&] { ++bought; }, hub);
    // Checked before the engine runs again, so the refusal has to be logged inside the call
    // itself.
    EXPECT_TRUE(lines.Has("Item já foi comprado"));
    engine().RunFor(0.5);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(bought, 1);
}

TEST_F(ItemPurchaseTest, PurchasesThatCannotGoThroughCallNothingBack) {
    SignIn();
    ASSERT_TRUE(Synchronised());
    int bought = 0;
    auto onBought = [&] { ++bought; };
    struct Case {
        const char* name;
        int itemId;
        const char* line;
    };
    // The price chooser offers only what the balances cover; nothing is sent otherwise.
    const Case refusedHere[] = {
        {"too few coins for any price", 3,
         "price chooser: the balances cover none of the 1 prices"},
        {"an item the catalogue lacks", 99, "error: item not found"},
        {"an item without prices", 4, "error: item 4 has no price"},
    };
    for (const auto& c : refusedHere) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier one cannot satisfy this
        // check.
        testing_support::LogCapture lines;
        Manager().RequestPurchase(c.itemId, onBought, hub);
        engine().RunFor(0.5);
        EXPECT_TRUE(lines.Has(c.line)) << lines.All();
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(Owned(c.itemId), 0);
    }
    EXPECT_EQ(Coin(CoinType::coin1), 500);

    // Balances gone stale: the chooser takes the price, the backend refuses it for funds.
    hub->UserProfile()->OverrideCoin({APICoin(CoinType::coin1, 5000)});
    Manager().RequestPurchase(3, onBought, hub);
    ASSERT_TRUE(WaitForText("Dinheiro insuficiente!"));
    CloseBox();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Owned(3), 0);
    EXPECT_EQ(Backend([](standin::Account& a) { return a.coins[1]; }), 500);

    // Any other failure says what happened instead of blaming the balance.
    const struct {
        const char* name;
        std::function<void()> breakIt;
        const char* text;
    } otherFailures[] = {
        {"a refused token", [&] { hub->PHPService->Initialize("Bearer forged"); },
         "The purchase failed. code: 401"},
        {"no backend", [&] { web.Stop(); },
         "No answer from the server: check your internet connection"},
    };
    // The order matters because neither breakage is undone: the 401 needs a running backend, so
    // stopping it comes last.
    for (const auto& c : otherFailures) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // Passes the price in directly, so the outcome rests on the request and not on the price
        // chooser.
        Manager().RequestPurchaseItem(APICoinStore(CoinType::coin1, 100), 1, 1, onBought, hub);
        ASSERT_TRUE(WaitForText(c.text));
        CloseBox();
    }
    engine().RunFor(0.5);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(ItemServiceManager::PurchaseFailText(402), "Dinheiro insuficiente!");
}

TEST_F(ItemPurchaseTest, AFailedCoinRefreshKeepsTheBalancesAndStillCallsBack) {
    SignIn();
    // Stopped only after signing in, so the balance of 500 is already loaded when the refresh
    // fails.
    web.Stop();
    bool done = false;
    hub->APIUserManager()->RequestUserCoin([&] { done = true; }, hub);
    ASSERT_TRUE(WaitForText("Error on download 'coin' information, contact administrator"));
    EXPECT_FALSE(done);
    CloseBox();
    // Unlike a failed sync or purchase, a failed refresh still calls back, but only once its
    // notice is closed.
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(Coin(CoinType::coin1), 500);
    EXPECT_FALSE(DialogShown());
}

}  // namespace
