#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform
class MenuManager;
class NewsManager;
class PatcherEventManager;
class YoutubeManager;

// The title menu: its main button reads "Login" before the web sign-in and "Lobby" after it, and
// leads through the platform sign-in, the web sign-in or registration, the ban check and the first
// character slot into the lobby. It shows the start-up data's news as coloured lines and offers
// the options, the privacy policy, the featured videos, the news list and the coin events.
class PatcherManager : public platform::Behaviour {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplateName = "Patcher Window";

    // The news lines' colours, alternating from the first.
    static constexpr platform::Color kNewsYellow{1, 0.9216f, 0.0157f, 1};
    static constexpr platform::Color kNewsWhite{1, 1, 1, 1};

    platform::Handle<platform::Text> button_text;
    // Where the news lines are shown, one text each.
    platform::Handle<platform::RectTransform> _news;
    platform::Handle<YoutubeManager> _youtubeManager;
    platform::Handle<NewsManager> _newsManager;
    platform::Handle<PatcherEventManager> _eventManager;
    platform::Handle<MenuManager> _menuManager;
    bool initialized = false;

    // Answered by the slot windows where the menu is assembled: true when the account has no slot
    // yet; its first one is made, then made the current one, and `onCreated` runs.
    platform::Seam<bool(Action onCreated)> createFirstSlot{"PatcherManager.createFirstSlot"};

    // The cached title menu (never searches), set by Initialize.
    static platform::EngineHandle<PatcherManager> instance;

    void Initialize(MenuManager* menuManager);
    // Each opening from nothing or from the lobby: the news, once the start-up data is in.
    void Initialize();
    void Configure();
    void SyncNews();
    // The main button.
    void OpenLoginWindow();
    void OpenLobby();
    void OpenOptions();
    void OpenPrivacyPolicy();
    void OnUserAlreadyBanned();
    // After 1 s of game time, `onEvent`.
    void GenericTimer(Action onEvent);

    // The texts of the news lines shown, top to bottom.
    std::vector<std::string> NewsLines() const;

private:
    void OnGooglePlayLoginSucess();
    void OnGooglePlayLoginFail();
};

// The title menu's list of advert coin events.
class PatcherEventManager : public platform::Behaviour {
public:
    // An advert coin event is on: some event pays more than once.
    bool IsCoinEventEnabled() const;
    // The event button: while an event is on, the list of events (nothing fills it: it opens
    // empty).
    void Initialize();
};
