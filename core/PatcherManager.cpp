/*
 * Runs the title screen: its button label, the news list and the way through login to the lobby,
 * along with the coin event popup. Initialize(menuManager) stores the menu that OpenLobby later
 * needs, while the Initialize without arguments waits for the game settings before filling the
 * news. OpenLoginWindow is the central step: it chooses a branch from the account state, and a
 * successful Google Play login leads back into it. Account and settings state is read from the
 * shared StaticComponents. Delayed callbacks hold handles instead of raw pointers, because the
 * title may be gone when they run.
 */
#include "core/PatcherManager.h"

#include "core/GameOptions.h"
#include "core/GameSettings.h"
#include "core/GameUtils.h"
#include "core/GooglePlayLogin.h"
#include "core/Login.h"
#include "core/MenuComponents.h"
#include "core/MenuManager.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "core/UserData.h"
#include "core/UserProfile.h"
#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/EventTemplate.h"
#include "ui/FlexibleWindow.h"

// Set by Initialize(menuManager), so it is empty before that call and afterwards names the title
// initialized last.
platform::EngineHandle<PatcherManager> PatcherManager::instance;

namespace {

// May return null, which callers check. Delayed callbacks call it again instead of keeping an
// earlier pointer.
StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

constexpr float kNewsLineHeight = 14;

// Looks the dialog up when it is called, so it can serve as a button callback without capturing
// anything.
void CloseDialog() {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}

}  // namespace

void PatcherManager::Initialize(MenuManager* menuManager) {
    _menuManager = menuManager;
    instance = this;
    Configure();
}

// Has to run again whenever ConnectedToAccount changes, since the label is not updated by itself.
// Without a hub it reads "Login".
void PatcherManager::Configure() {
    StaticComponents* hub = Hub();
    if (platform::Text* text = button_text.Get())
        text->text = hub && hub->ConnectedToAccount ? "Lobby" : "Login";
}

void PatcherManager::Initialize() {
    StaticComponents* hub = Hub();
    // Calls made before the settings are ready do nothing and may be repeated. The first one that
    // gets through sets the flag, so this path fills the news only once.
    if (initialized || !hub || !hub->gameSettings || !hub->gameSettings->Initialized) return;
    initialized = true;
    SyncNews();
}

// Rebuilds the list from the notices in the current language. When there are none for that
// language, it returns before clearing, so lines already shown stay.
void PatcherManager::SyncNews() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->gameSettings) return;
    const APINoticeData* news =
        hub->gameSettings->GetNoticeData(platform::Localization::CurrentLanguage());
    platform::RectTransform* list = _news.Get();
    if (!news || !list) return;
    platform::Transform& lines = list->gameObject->transform;
    while (lines.ChildCount() > 0) {
        platform::GameObject* line = lines.GetChild(0)->gameObject;
        // Detaching lowers the child count at once. The loop ends on that count, so it must not
        // depend on when Destroy takes effect.
        line->transform.SetParent(nullptr, false);
        platform::GameObject::Destroy(line);
    }
    for (size_t i = 0; i < news->data.size(); ++i) {
        const APINotice& item = news->data[i];
        platform::RectTransform* rect = platform::RectTransform::Create("News Line", list);
        auto* size = rect->gameObject->AddComponent<platform::LayoutElement>();
        size->minHeight = kNewsLineHeight;
        size->preferredHeight = kNewsLineHeight;
        auto* text = rect->gameObject->AddComponent<platform::Text>();
        text->fontSize = 9;
        text->alignment = platform::TextAlignment::Left;
        text->raycastTarget = false;
        // News comes from the backend: shown as it is written, never as markup.
        text->richText = false;
        text->text = item.insert_t + ": " + item.message;
        text->color = i % 2 == 0 ? kNewsYellow : kNewsWhite;
    }
}

// Reads the texts back from the list on screen, in display order, skipping children without a
// Text.
std::vector<std::string> PatcherManager::NewsLines() const {
    std::vector<std::string> lines;
    if (platform::RectTransform* list = _news.Get())
        for (int i = 0; i < list->gameObject->transform.ChildCount(); ++i)
            if (auto* text = list->gameObject->transform.GetChild(i)
                                 ->gameObject->GetComponent<platform::Text>())
                lines.push_back(text->text);
    return lines;
}

// Takes one of three ways: a connected account goes on to the lobby or the ban notice, a stored
// socialKey without a connection opens the login window, and with neither the Google Play login is
// offered.
void PatcherManager::OpenLoginWindow() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->userProfile) return;
    if (!hub->ConnectedToAccount) {
        if (hub->soundManager) hub->soundManager->PlayButtonSound();
        if (!hub->userProfile->socialKey.empty()) {
            MenuComponents* registry = MenuComponents::Instance();
            platform::Handle<PatcherManager> self(this);
            if (registry && registry->Login())
                registry->Login()->Open([self] {
                    if (PatcherManager* title = self.Get()) title->Configure();
                });
            return;
        }
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!dialog || !hub->GooglePlayLogin) return;
        const std::string message = TranslateHandler::GetMessage("loginMessage");
        // A login is already under way, so the notice only offers to close and does not start a
        // second one.
        if (hub->GooglePlayLogin->IsLoginStarted) {
            dialog->RequestNotice("Login", message, CloseDialog, nullptr);
            return;
        }
        platform::Handle<PatcherManager> self(this);
        dialog->RequestNotice("Login", message, nullptr, [self] {
            // Runs when the player answers the notice, possibly much later, so the hub, the login
            // component and this title are all checked again.
            StaticComponents* h = Hub();
            if (!h || !h->GooglePlayLogin || !self.Get()) return;
            h->GooglePlayLogin->Login(
                [self] {
                    if (PatcherManager* title = self.Get()) title->OnGooglePlayLoginSucess();
                },
                [self] {
                    if (PatcherManager* title = self.Get()) title->OnGooglePlayLoginFail();
                });
        });
        return;
    }
    // The account key is known: its slots and the current slot's stores.
    if (hub->UserData()) hub->UserData()->Load();
    // Only the value 1 admits the player; any other value, 0 included, shows the ban notice.
    if (hub->userProfile->userData.data.userData.enabled == 1)
        OpenLobby();
    else
        OnUserAlreadyBanned();
}

// After the delay it closes the notice and calls OpenLoginWindow from the close callback, so the
// new pass does not open its own window over this one. That pass chooses its branch afresh from
// the current account state.
void PatcherManager::OnGooglePlayLoginSucess() {
    platform::Handle<PatcherManager> self(this);
    GenericTimer([self] {
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!dialog) return;
        dialog->Close([self] {
            if (PatcherManager* title = self.Get()) title->OpenLoginWindow();
        });
    });
}

// Replaces the text of the notice already open, and needs no handle because it uses nothing of
// this title.
void PatcherManager::OnGooglePlayLoginFail() {
    GenericTimer([] {
        if (FlexibleWindow* dialog = FlexibleWindow::Instance())
            dialog->OverrideNotice(TranslateHandler::GetMessage("loginGooglePlayFail"),
                                   CloseDialog);
    });
}

void PatcherManager::OnUserAlreadyBanned() {
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->RequestNotice("Banned", TranslateHandler::GetMessage("banMessage"), CloseDialog,
                              nullptr);
}

void PatcherManager::OpenLobby() {
    StaticComponents* hub = Hub();
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
    platform::Handle<PatcherManager> self(this);
    // Captured by value below, because this local is gone by the time a delayed callback runs.
    auto open = [self] {
        PatcherManager* title = self.Get();
        if (MenuManager* menu = title ? title->_menuManager.Get() : nullptr)
            menu->OpenLobby(nullptr);
    };
    // A true result leaves the opening to the callback, which loads the user data again first.
    // Without the return, the lobby would also be opened right away, ahead of that callback. On
    // false, nothing is pending and the lobby opens directly.
    if (createFirstSlot([open] {
            if (StaticComponents* h = Hub(); h && h->UserData()) h->UserData()->Load();
            open();
        }))
        return;
    open();
}

// Without a hub the event is dropped, not run at once, so a login result waiting on it goes no
// further.
void PatcherManager::GenericTimer(Action onEvent) {
    if (StaticComponents* hub = Hub()) hub->RequestCooldown(1, std::move(onEvent));
}

void PatcherManager::OpenOptions() {
    if (GameOptions* options = platform::GameObject::FindObjectOfType<GameOptions>())
        options->RequestOpen();
}

void PatcherManager::OpenPrivacyPolicy() {
    GameUtils::OpenPrivacyPolicy(nullptr);
}

// A factor of 1 does not count as an event: factors 1 and 2 give true, while 1 and 1, or an empty
// list, give false.
bool PatcherEventManager::IsCoinEventEnabled() const {
    StaticComponents* hub = Hub();
    if (!hub || !hub->gameSettings) return false;
    for (const APIAdvertisingCoin& coin : hub->gameSettings->advertisingCoinData)
        if (coin.factor > 1) return true;
    return false;
}

// Fits the popup and replaces its back action with an empty one before opening it. The event
// window is requested only from the open callback, through a handle in case the popup has been
// destroyed by then.
void PatcherEventManager::Initialize() {
    if (!IsCoinEventEnabled()) return;
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return;
    popup->FitWindow();
    popup->ConfigureBackButton([] {});
    platform::Handle<DynamicScrollWindow> handle(popup);
    popup->ExternalOpen([handle] {
        if (DynamicScrollWindow* p = handle.Get())
            p->RequestWindow<EventTemplateManager>(std::vector<EventObject>{}, nullptr, true);
    });
}
