#pragma once

#include <functional>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace platform {
class CanvasScaler;
class RectTransform;
}  // namespace platform
class InitializeManager;
class LobbyManager;
class PatcherManager;
class WindowAnimation;

// A window's pair for the window animation: the canvas that holds it and the window object.
struct MenuWindowParam {
    platform::Handle<platform::GameObject> canvas;
    platform::Handle<platform::GameObject> windowObject;
    platform::GameObject* Object() const { return windowObject.Get(); }
};

// Which full-screen menu window is current.
enum class OnWindow {
    None = 0,
    Patcher = 1,
    Lobby = 2,
    Store = 3,
    Inventory = 4,
    Initialize = 5,
    CharacterCustomize = 6,
    CharacterSettings = 7,
    TechniqueManager = 8,
    CharacterMenu = 9,
    OnFortuneWheel = 10
};

// The window manager of a menu scene: makes each full-screen window from its template the first
// time it is needed, keeps one as the current window, switches between them with the menu's
// window animation, fits the canvas to the screen's aspect and offers the back action.
class MenuManager : public platform::Behaviour {
public:
    using Action = std::function<void()>;

    OnWindow onWindow = OnWindow::None;
    platform::Handle<WindowAnimation> _animationMotor;
    // The cover over the whole menu, faded out once at start.
    platform::Handle<WindowAnimation> _genericAnimationMotor;
    MenuWindowParam lobbyParam;
    MenuWindowParam patcherAnimation;
    MenuWindowParam currentParam;
    MenuWindowParam initializeParam;
    std::vector<platform::Handle<platform::CanvasScaler>> canvasScaler;
    platform::Handle<platform::GameObject> mainCanvas;
    platform::TemplateRef patcherPrefab;
    platform::TemplateRef lobbyPrefab;
    platform::TemplateRef initializePrefab;
    platform::Handle<PatcherManager> _patchManager;
    platform::Handle<LobbyManager> _lobbyManager;
    platform::Handle<InitializeManager> _initializeManager;
    std::vector<platform::Vector2> defaultCurrencyPosition;
    std::vector<platform::Vector2> targetCurrencyPosition;
    // Open a first window at start.
    bool initializeMenu = false;
    // While set, the back actions do nothing.
    bool IsBlockedBackButton = false;

    // The cached manager (never searches); Instance() finds the scene's on first use.
    static platform::EngineHandle<MenuManager> instance;
    static MenuManager* Instance();

    void OpenPatcher(Action onCloseEvent);
    void OpenLobby(Action onCloseEvent);
    void OpenInitialize();
    // The back action of the windows' back buttons.
    void CloseWindow(bool showAds);
    // The back action with a continuation, without the click.
    void CloseWindow(Action onCloseEvent);
    // Closes the current window, then `onCloseEvent`; the caller opens the next one.
    void ExternalClose(Action onCloseEvent);
    void ConfigureCanvas();
    void SetCanvasScale(float amount);
    void ConfigureCurrencyPosition(bool useDefault);
    void OverrideWindowState(OnWindow state) { onWindow = state; }

    LobbyManager* GetLobbyManager() const { return _lobbyManager.Get(); }

    // The canvas scale of an aspect class (width / height times 10); 0 leaves the authored one.
    static float CanvasScaleOf(int aspectClass);

protected:
    void Awake() override;
    void Start() override;

private:
    // The window's object, made from its template under the main canvas the first time.
    platform::GameObject* Create(const platform::TemplateRef& prefab, MenuWindowParam& param);
    void OpenCurrent(Action onOpen);
    void ShowLobby(Action onCloseEvent, bool fromTitle);
    void ShowPatcher(Action onCloseEvent, bool initialize);
};
