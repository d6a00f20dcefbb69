/*
 * Downloads the coin balances while a dialog shows the wait, and puts them into the account's
 * profile. The request starts inside the callback given to the dialog, and its outcome is handled
 * by three lambdas: `store` reads the reply into the profile, `done` closes the dialog and
 * `failed` shows a notice in it. Both endings lead to `finish`, which calls the caller's callback
 * if its owner still lives.
 */
#include "core/UserCoinManager.h"

#include <vector>

#include "core/PHPServiceForm.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "core/WebReply.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "ui/FlexibleWindow.h"

void UserCoinManager::RequestUserCoin(Action onRequest, PHPService::Owner owner) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    StaticComponents* hub = StaticComponents::instance.Get();
    PHPService* php = hub ? hub->PHPService : nullptr;
    // The callback is bound to this refresh: a later one has its own.
    auto finish = [owner, onRequest = std::move(onRequest)] {
        if (owner && onRequest) onRequest();
    };
    if (!dialog || !php) {
        platform::Log::Error("coin balances: no dialog or web client to refresh them with");
        finish();
        return;
    }
    // The reply comes later, when the window may be gone. A handle lets `done` and `failed` notice
    // that and call `finish` directly, so the caller is not left waiting for a window to close.
    platform::Handle<FlexibleWindow> box(dialog);
    auto store = [](const std::string& reply) -> platform::Result<void> {
        auto coins =
            platform::ReadWebReply<std::vector<APICoin>>(reply, "data.coin", "the coin balances");
        // Returning before the profile is touched keeps the old balances when the reply cannot be
        // read.
        if (!coins) return platform::Error{coins.ErrorMessage()};
        // Fetched again instead of captured, since the hub or its profile may have gone while the
        // request ran.
        StaticComponents* hub = StaticComponents::instance.Get();
        if (!hub || !hub->UserProfile()) return platform::Error{"the service hub has no account"};
        hub->UserProfile()->OverrideCoin(std::move(coins.Value()));
        // Runs after the override, so the slots are updated once the new balances are in place.
        hub->UserProfile()->UpdateCurrencySlots();
        return {};
    };
    auto done = [box, finish](const std::string&) {
        if (FlexibleWindow* window = box.Get())
            window->Close(finish);
        else
            finish();
    };
    auto failed = [box, finish](int) {
        if (FlexibleWindow* window = box.Get())
            window->OnOverrideNotice("Error on download 'coin' information, contact administrator",
                                     finish);
        else
            finish();
    };
    platform::Handle<UserCoinManager> self(this);
    dialog->OnNetworkRequest([self, php = platform::Handle<PHPService>(php), store, done, failed] {
        UserCoinManager* manager = self.Get();
        PHPService* client = php.Get();
        if (!manager || !client) return;
        // The refresh belongs to the hub's coin manager; only the callback waits on its owner.
        client->GetRequest(manager->userCoinURL, std::vector<PHPServiceForm>{},
                           WebReply::Sucess("coin balances", store, done, failed, manager),
                           WebReply::Fail(failed, manager), manager);
    });
}
