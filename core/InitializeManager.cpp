/*
 * Drives the start window from the first request to the loading of the menu scene. Start sends the
 * start-up request, its success makes the play button usable, and a press on that button ends in a
 * wait notice, the update window or the scene load. The flag startDownloadPatch ties the two paths
 * together: it is up while a request runs, so a press sends another one only when none is out. The
 * hub, the dialog and the widgets are looked up at each use, and a step whose target is absent is
 * skipped.
 */
#include "core/InitializeManager.h"

#include <memory>

#include "core/GameContent.h"
#include "core/GameOptions.h"
#include "core/GameSettings.h"
#include "core/GameUtils.h"
#include "core/GenericService.h"
#include "core/GooglePlayLogin.h"
#include "core/MenuManager.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/Links.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleWindow.h"
#include "ui/WindowAnimation.h"

namespace {

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

}  // namespace

void InitializeManager::UI::ConfigurePlayButton(const std::string& message) const {
    if (platform::Text* text = play_button_text.Get()) text->text = message;
}

void InitializeManager::UI::SetPrivacyText(const std::string& message) const {
    if (platform::Text* text = privacy_text.Get()) text->text = message;
}

void InitializeManager::UI::EnablePlayButton(bool value) const {
    if (platform::Button* button = play_button.Get()) button->interactable = value;
}

void InitializeManager::Initialize(MenuManager* menuManager) {
    _menuManager = menuManager;
}

void InitializeManager::Start() {
    RequestStartUpData();
}

void InitializeManager::RequestStartUpData() {
    StaticComponents* hub = Hub();
    if (!hub || !hub->GenericService()) return;
    // Read anew on each request, so a retry asks in the language that is current by then.
    const int language = GameOptions::LanguageId(platform::Localization::CurrentLanguage());
    // Raised before the request is sent, so that lowering it is left to the two callbacks; a flag
    // stuck up would keep Open from asking again.
    startDownloadPatch = true;
    platform::Handle<InitializeManager> self(this);
    hub->GenericService()->RequestPatcher(
        language, [self] { self->OnRequestPatchSucess(); },
        [self](int code) { self->OnRequestPatchFail(code); }, this);
    _ui.ConfigurePlayButton("Loading..");
    // The silent sign-in: its success gives the account key.
    if (hub->GooglePlayLogin) hub->GooglePlayLogin->Login(nullptr, nullptr);
    _ui.SetPrivacyText(TranslateHandler::GetMessage("privacyTittle"));
}

void InitializeManager::OnRequestPatchSucess() {
    startDownloadPatch = false;
    _ui.ConfigurePlayButton("Play");
    _ui.EnablePlayButton(true);
}

// Code 0 means no response and leads to the notice and its retry. Another code just lowers the
// flag, which lets the next Open send a new request.
void InitializeManager::OnRequestPatchFail(int code) {
    startDownloadPatch = false;
    if (code != 0) return;
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    platform::Handle<InitializeManager> self(this);
    dialog->RequestNotice(
        "Error", "Check your internet connection",
        [self] {
            FlexibleWindow* box = FlexibleWindow::Instance();
            // Handed to Close rather than run here, so the wait belongs to the closing of the
            // notice. The hub runs the wait, and the window may be gone when it ends, hence the
            // check of the handle.
            auto retry = [self] {
                if (StaticComponents* hub = Hub())
                    hub->RequestCooldown(kRetryDelay, [self] {
                        if (InitializeManager* window = self.Get()) window->RequestStartUpData();
                    });
            };
            if (box) box->Close(retry);
        },
        nullptr);
}

void InitializeManager::Open() {
    StaticComponents* hub = Hub();
    if (!hub) return;
    if (hub->soundManager) hub->soundManager->PlayTittleSound();
    GameSettings* settings = hub->gameSettings;
    // The data first: before it arrives the required version is not known, and an "UPDATE" window
    // (which never closes) would lock out a build that is current.
    if (!settings || !settings->Initialized) {
        // After a failed request a press starts a new one; during a running request it just shows
        // the notice.
        if (!startDownloadPatch) RequestStartUpData();
        if (FlexibleWindow* dialog = FlexibleWindow::Instance())
            dialog->RequestNotice(
                "sync data", "Fetching server data, please wait",
                [] {
                    if (FlexibleWindow* box = FlexibleWindow::Instance()) box->Close(nullptr);
                },
                nullptr);
        return;
    }
    // Any difference counts, so a build newer than the required version is held back as well as an
    // older one.
    if (hub->Version() != settings->Patch().path) return OpenUpdateWindow();
    WindowAnimation* fade = _windowAnimation.Get();
    // Captures nothing of this window and finds the hub again when it runs. Without a fade it is
    // called directly, and the 0.4 second wait still applies.
    auto load = [] {
        if (StaticComponents* h = Hub())
            h->RequestCooldown(kLoadDelay, [] { platform::SceneManager::LoadScene(kMainScene); });
    };
    if (fade)
        fade->FadeAnimation(load);
    else
        load();
}

void InitializeManager::OpenUpdateWindow() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // The address is copied into the button's action, which therefore does not need this object
    // when pressed.
    auto update = std::make_shared<FlexibleButtonData>(
        "Update", [url = storePageURL] { platform::Links::OpenURL(url); }, true);
    dialog->RequestNotice("UPDATE", TranslateHandler::GetMessage("updateMessage"), nullptr,
                          FlexibleWindow::ButtonList{update});
}

void InitializeManager::OpenOptions() {
    if (GameOptions* options = platform::GameObject::FindObjectOfType<GameOptions>())
        options->RequestOpen();
}

void InitializeManager::OpenPrivacyPolicy() {
    GameUtils::OpenPrivacyPolicy(nullptr);
}
