/*
 * Switches the menu between the title, start-up and lobby windows. Each window is made from its
 * template on first need, kept hidden under the main canvas and reused afterwards. `onWindow`
 * records what is shown and picks the path of the next switch, while `currentParam` holds the
 * window that OpenCurrent and ExternalClose act on. Where the old window has to go first, the new
 * one is set and opened from the close callback, and `onWindow` changes only in the open callback.
 */
#include "core/MenuManager.h"

#include "core/GameUtils.h"
#include "core/InitializeManager.h"
#include "core/LobbyManager.h"
#include "core/LobbyUser.h"
#include "core/PatcherManager.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowParam.h"

platform::EngineHandle<MenuManager> MenuManager::instance;

namespace {

WindowParam Param(const MenuWindowParam& param) {
    return WindowParam(param.canvas.Get(), param.windowObject.Get());
}

}  // namespace

MenuManager* MenuManager::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<MenuManager>(true);
    return instance.Get();
}

// Zero means no setting for that class, as for 19 or 21, and ConfigureCanvas then leaves the
// scalers as they are. Class 16 gives 0.64 and class 20 gives 0.54.
float MenuManager::CanvasScaleOf(int aspectClass) {
    switch (aspectClass) {
        case 15:
        case 16:
            return 0.64f;
        case 17:
        case 18:
            return 0.59f;
        case 20:
            return 0.54f;
        default:
            return 0;
    }
}

void MenuManager::Awake() {
    // The hub exists before any object of the scene starts.
    StaticComponents::Instance()->CreateInstance();
    instance = this;
}

// The canvas is configured even when `initializeMenu` is off; only the choice of the first window
// depends on it.
void MenuManager::Start() {
    ConfigureCanvas();
    if (!initializeMenu) return;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->ConnectedToAccount)
        OpenLobby(nullptr);
    else
        OpenPatcher(nullptr);
    // The cover is closed last, so the scene is not uncovered before a first window has been
    // requested.
    if (WindowAnimation* cover = _genericAnimationMotor.Get()) cover->JustClose(nullptr);
}

void MenuManager::ConfigureCanvas() {
    if (float scale = CanvasScaleOf(GameUtils::GetAspectRatio()); scale > 0) SetCanvasScale(scale);
}

void MenuManager::SetCanvasScale(float amount) {
    for (const auto& scaler : canvasScaler)
        if (platform::CanvasScaler* s = scaler.Get()) s->matchWidthOrHeight = amount;
}

// Pairs rects with positions by index and stops at the shorter list: with three rects and two
// positions, only the first two move.
void MenuManager::ConfigureCurrencyPosition(bool useDefault) {
    LobbyManager* lobby = _lobbyManager.Get();
    if (!lobby) return;
    const auto& positions = useDefault ? defaultCurrencyPosition : targetCurrencyPosition;
    for (size_t i = 0; i < lobby->currencyRect.size() && i < positions.size(); ++i)
        if (platform::RectTransform* rect = lobby->currencyRect[i].Get())
            rect->anchoredPosition = positions[i];
}

// Returns the window `param` already holds, so repeated calls do not make a second one. A new
// window is deactivated at once and stays hidden until it is opened. When the template or the
// canvas is missing, `param` is left untouched and a later call can try again.
platform::GameObject* MenuManager::Create(const platform::TemplateRef& prefab,
                                          MenuWindowParam& param) {
    if (platform::GameObject* made = param.Object()) return made;
    const platform::Template* source = platform::Resources::Load(prefab.name);
    platform::GameObject* canvas = mainCanvas.Get();
    if (!source || !canvas) {
        platform::Log::Error("the menu cannot make the window '", prefab.name, "'");
        return nullptr;
    }
    platform::GameObject* window = platform::GameObject::Instantiate(*source, &canvas->transform);
    window->SetActive(false);
    param.canvas = canvas;
    param.windowObject = window;
    return window;
}

// With an animator the callback is handed over to it, so whatever needs the window to be open
// belongs in `onOpen` and not after this call.
void MenuManager::OpenCurrent(Action onOpen) {
    WindowAnimation* animation = _animationMotor.Get();
    if (!animation) {
        // Without an animator the window switches at once.
        if (platform::GameObject* window = currentParam.Object()) window->SetActive(true);
        if (onOpen) onOpen();
        return;
    }
    animation->ExternalOpen(Param(currentParam), std::move(onOpen));
}

// Acts on `currentParam`, so callers point that at the next window only inside `onCloseEvent`;
// changing it earlier would close the new window instead of the old one.
void MenuManager::ExternalClose(Action onCloseEvent) {
    WindowAnimation* animation = _animationMotor.Get();
    if (!animation) {
        if (platform::GameObject* window = currentParam.Object()) window->SetActive(false);
        if (onCloseEvent) onCloseEvent();
        return;
    }
    animation->ExternalClose(Param(currentParam), std::move(onCloseEvent));
}

// Makes and initializes the lobby on first use, then chooses by `onWindow` whether something has
// to close first. If the lobby cannot be made, nothing switches and `onCloseEvent` is not called.
void MenuManager::OpenLobby(Action onCloseEvent) {
    if (!_lobbyManager) {
        platform::GameObject* window = Create(lobbyPrefab, lobbyParam);
        LobbyManager* lobby = window ? window->GetComponent<LobbyManager>() : nullptr;
        if (!lobby) return;
        _lobbyManager = lobby;
        lobby->Initialize(this);
    }
    switch (onWindow) {
        case OnWindow::Patcher: {
            platform::Handle<MenuManager> self(this);
            // This is the one path that passes true for `fromTitle`, which brings up the daily
            // gift notice.
            ExternalClose([self, onCloseEvent] {
                if (MenuManager* menu = self.Get()) menu->ShowLobby(onCloseEvent, true);
            });
            return;
        }
        case OnWindow::None:
        case OnWindow::Lobby:
        case OnWindow::Initialize:
            ShowLobby(std::move(onCloseEvent), false);
            return;
        default: {
            // The side windows of the other menus return to the lobby's look.
            platform::Handle<MenuManager> self(this);
            // The currency slots and the border are put back in the close callback, before the
            // lobby opens again.
            ExternalClose([self, onCloseEvent] {
                if (MenuManager* menu = self.Get()) {
                    menu->ConfigureCurrencyPosition(true);
                    if (LobbyManager* lobby = menu->_lobbyManager.Get())
                        lobby->EnableLeftBorder(false);
                    menu->ShowLobby(onCloseEvent, false);
                }
            });
            return;
        }
    }
}

// `fromNothing` is worked out before opening, because the open callback overwrites `onWindow`.
// Coming from the title runs the gift check and fills the card; coming from none, the lobby or the
// start-up window updates the connection buttons and fills the card. Coming from a side window
// does neither, as both flags are false.
void MenuManager::ShowLobby(Action onCloseEvent, bool fromTitle) {
    const bool fromNothing =
        !fromTitle && (onWindow == OnWindow::None || onWindow == OnWindow::Lobby ||
                       onWindow == OnWindow::Initialize);
    currentParam = lobbyParam;
    platform::Handle<MenuManager> self(this);
    OpenCurrent([self, onCloseEvent, fromTitle, fromNothing] {
        MenuManager* menu = self.Get();
        if (!menu) return;
        menu->onWindow = OnWindow::Lobby;
        LobbyManager* lobby = menu->_lobbyManager.Get();
        StaticComponents* hub = StaticComponents::instance.Get();
        if (lobby && fromTitle) lobby->OnLoadComponent();
        if (lobby && fromNothing) lobby->TellConnectionState();
        if (lobby && hub && hub->userProfile && (fromTitle || fromNothing))
            if (LobbyUser* card = lobby->LobbyUser())
                card->Configure(hub->userProfile->userData.data.userData,
                                hub->userProfile->userData.data.sessionToken.token.user_id);
        // Runs last, once the lobby is open, and not when the previous window closes.
        if (onCloseEvent) onCloseEvent();
    });
}

void MenuManager::OpenPatcher(Action onCloseEvent) {
    if (!_patchManager) {
        platform::GameObject* window = Create(patcherPrefab, patcherAnimation);
        PatcherManager* title = window ? window->GetComponent<PatcherManager>() : nullptr;
        if (!title) return;
        _patchManager = title;
        title->Initialize(this);
    }
    switch (onWindow) {
        case OnWindow::None:
            ShowPatcher(std::move(onCloseEvent), true);
            return;
        case OnWindow::Lobby:
        case OnWindow::Initialize: {
            // Coming back from the lobby sets the title up again; coming from the start-up window
            // only shows it.
            const bool initialize = onWindow == OnWindow::Lobby;
            platform::Handle<MenuManager> self(this);
            ExternalClose([self, onCloseEvent, initialize] {
                if (MenuManager* menu = self.Get()) menu->ShowPatcher(onCloseEvent, initialize);
            });
            return;
        }
        // With the title already shown, or a side window open, the request is dropped and
        // `onCloseEvent` is not called.
        default:
            return;
    }
}

// Called directly when nothing is shown, otherwise from the close callback, so `currentParam`
// still names the old window while that one closes.
void MenuManager::ShowPatcher(Action onCloseEvent, bool initialize) {
    currentParam = patcherAnimation;
    platform::Handle<MenuManager> self(this);
    OpenCurrent([self, onCloseEvent, initialize] {
        MenuManager* menu = self.Get();
        if (!menu) return;
        menu->onWindow = OnWindow::Patcher;
        // Initialize without arguments runs on each opening that asks for it, unlike
        // Initialize(this), which OpenPatcher calls when it makes the window.
        if (PatcherManager* title = menu->_patchManager.Get(); title && initialize)
            title->Initialize();
        if (onCloseEvent) onCloseEvent();
    });
}

// `currentParam` moves on without a close step, so a later ExternalClose acts on the start-up
// window and not on the one shown before it.
void MenuManager::OpenInitialize() {
    if (!_initializeManager) {
        platform::GameObject* window = Create(initializePrefab, initializeParam);
        InitializeManager* start = window ? window->GetComponent<InitializeManager>() : nullptr;
        if (!start) return;
        _initializeManager = start;
        start->Initialize(this);
    }
    currentParam = initializeParam;
    platform::Handle<MenuManager> self(this);
    OpenCurrent([self] {
        if (MenuManager* menu = self.Get()) menu->onWindow = OnWindow::Initialize;
    });
}

// Only the lobby leads back, to the title; on other windows the sound plays and nothing else
// happens. A blocked back button stops the sound as well.
void MenuManager::CloseWindow(bool /*showAds*/) {
    if (IsBlockedBackButton) return;
    if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->soundManager)
        hub->soundManager->PlayButtonSound();
    if (onWindow == OnWindow::Lobby) OpenPatcher(nullptr);
}

// The same step without the sound. `onCloseEvent` runs once the title is open, and not at all when
// the button is blocked or another window is shown.
void MenuManager::CloseWindow(Action onCloseEvent) {
    if (IsBlockedBackButton) return;
    if (onWindow == OnWindow::Lobby) OpenPatcher(std::move(onCloseEvent));
}
