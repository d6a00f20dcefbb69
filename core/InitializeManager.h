#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Text;
}  // namespace platform
class MenuConfiguration;
class MenuManager;
class WindowAnimation;

// The first window the player sees: the play button, the privacy text and the options. While it
// shows, it fetches the start-up data and signs the player in silently with the platform. The play
// button lets a build through only when the start-up data is in and names this build's version;
// then it fades the screen and loads the menu scene.
class InitializeManager : public platform::Behaviour {
public:
    struct UI {
        platform::Handle<platform::Button> play_button;
        platform::Handle<platform::Text> play_button_text;
        platform::Handle<platform::Text> privacy_text;

        void ConfigurePlayButton(const std::string& message) const;
        void SetPrivacyText(const std::string& message) const;
        void EnablePlayButton(bool value) const;
    };

    // The start-up request's retry after a request without an answer, once its notice is closed.
    static constexpr float kRetryDelay = 1;
    // After the fade, before the menu scene loads.
    static constexpr float kLoadDelay = 0.4f;

    UI _ui;
    platform::Handle<MenuManager> _menuManager;
    platform::Handle<MenuConfiguration> _configuration;
    platform::Handle<WindowAnimation> _windowAnimation;
    // A start-up request is running.
    bool startDownloadPatch = false;
    // The store page of the game, which the "UPDATE" window's button opens.
    std::string storePageURL;

    void RequestStartUpData();
    // The play button.
    void Open();
    void OpenOptions();
    void OpenPrivacyPolicy();
    void Initialize(MenuManager* menuManager);

protected:
    void Start() override;

private:
    void OnRequestPatchSucess();
    void OnRequestPatchFail(int code);
    void OpenUpdateWindow();
};
