/*
 * Opens the play window and carries out the option chosen in it. Request sends a player without a
 * connection to the server choice, and CreateOptions builds the window for one who has it.
 * Entering the lobby is a chain of callbacks: the window closes, the curtain closes over the
 * screen, the advert ends, a short delay passes and the server is asked. Each link looks up its
 * objects again through handles, because the menu or the client may disappear between two steps.
 */
#include "match/PlayOrConnect.h"

#include <memory>

#include "core/MenuComponents.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "match/BaseServerConnect.h"
#include "match/NetworkClient.h"
#include "match/RankedMatch.h"
#include "platform/engine/Log.h"
#include "ui/FlexibleButtonSettings.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleWindow.h"
#include "ui/TextSettings.h"
#include "ui/WindowAnimation.h"

using platform::Handle;

namespace {

constexpr float kDialogWidth = 180;
constexpr float kButtonWidth = 100;
constexpr platform::Vector2 kBackgroundOffset{0, 30};

NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient : nullptr;
}

std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

}  // namespace

void PlayOrConnect::Request() {
    NetworkClient* client = Client();
    if (!client || !client->IsConnected()) {
        // No continuation is passed: after a successful connection PellmarServerConnect calls
        // CreateOptions itself.
        if (BaseServerConnect* choice = BaseServerConnect::Instance())
            choice->Request(nullptr);
        else
            platform::Log::Error("the menu has no server choice");
        return;
    }
    requestBanner();
    CreateOptions();
}

// Does not test the connection, so callers must have done so; Request and the server choice's
// success both come here.
void PlayOrConnect::CreateOptions() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<PlayOrConnect> self(this);
    Handle<FlexibleWindow> box(dialog);
    dialog->ExternalOpen([self, box] {
        FlexibleWindow* window = box.Get();
        if (!window || !self) return;
        window->ConfigureTittle(T("play"));
        // The window also serves for notices, so whatever it last showed is removed before the
        // grid goes in.
        window->Clear();
        using Record = FlexibleButtonSettings<FlexibleGridButton>;
        // Binds a button to a member function through the handle, so a click that outlives this
        // component does nothing.
        auto option = [self](const std::string& tittle, void (PlayOrConnect::*action)()) {
            return std::make_shared<Record>(tittle, platform::Sprite{}, [self, action] {
                if (PlayOrConnect* play = self.Get()) (play->*action)();
            });
        };
        FlexibleGridSettings grid(kButtonWidth, 1);
        grid.OverrideTextSettings(
            TextSettings(platform::TextAlignment::Center, 11, platform::Color::White()));
        grid.Insert({option("Lobby", &PlayOrConnect::ConnectToLobby),
                     option("Versus", &PlayOrConnect::RequestVersusMatch),
                     option(T("disconnect"), &PlayOrConnect::Disconnect)});
        window->RequestElement<FlexibleGrid, FlexibleGridSettings, FlexibleGridButton>(grid);
        window->SetBackgroundOffset(kBackgroundOffset);
        window->Configure(kDialogWidth);
        // This way out chooses no option, so it has to hide the banner itself.
        window->ConfigureCloseButton([self, box] {
            if (FlexibleWindow* w = box.Get()) w->Close(nullptr);
            if (PlayOrConnect* play = self.Get()) play->destroyBanner();
        });
    });
}

void PlayOrConnect::ConnectToLobby() {
    SoundManager::ButtonClick();
    destroyBanner();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<PlayOrConnect> self(this);
    dialog->Close([self] {
        PlayOrConnect* play = self.Get();
        NetworkClient* client = Client();
        // The connection went while the window closed: nothing further.
        if (!play || !client || !client->IsConnected()) return;
        // Raised only once the connection is confirmed, and kept through curtain, advert and
        // delay, so EnteringLobby covers the whole way. OnLobbyNotEntered acts only while it is
        // set.
        play->enteringLobby_ = true;
        auto enter = [self] {
            PlayOrConnect* p = self.Get();
            if (!p) return;
            auto afterAdvert = [self] {
                PlayOrConnect* q = self.Get();
                if (!q) return;
                q->GenericTimer(static_cast<float>(kLobbyDelay), [self] {
                    PlayOrConnect* r = self.Get();
                    NetworkClient* c = Client();
                    if (!r || !c) return;
                    c->ConnectOnLobby();
                    // The wait starts after the request is sent, so the length of the advert does
                    // not count. With the default values the notice can come 0.5 + 15 = 15.5
                    // seconds after the advert ends.
                    r->StartWait(r->lobbyTimeout, [self] {
                        if (PlayOrConnect* s = self.Get()) s->OnLobbyNotEntered();
                    });
                });
            };
            // Without an advert service the interstitial is never loaded: go on at once.
            if (p->requestInterstitial) {
                p->requestInterstitial(afterAdvert);
            } else {
                platform::ReportUnconnected(p->requestInterstitial.Name());
                afterAdvert();
            }
        };
        if (WindowAnimation* curtain = play->animation.Get()) {
            curtain->OverrideAlpha(kCurtainAlpha);
            // The advert step waits for the curtain to finish opening; without a curtain it
            // follows at once.
            curtain->JustOpen(enter);
        } else {
            enter();
        }
    });
}

void PlayOrConnect::OnLobbyNotEntered() {
    if (!enteringLobby_) return;
    // Cleared first, so that EnteringLobby is already false while the curtain lifts and the notice
    // is shown.
    enteringLobby_ = false;
    platform::Log::Warning("the game server did not put the player into the walkable lobby");
    auto notice = [] {
        if (FlexibleWindow* dialog = FlexibleWindow::Instance())
            dialog->OnNotice(T("connectingTittle"), T("serverDidNotAnswer"), nullptr, nullptr);
    };
    if (WindowAnimation* curtain = animation.Get()) {
        // The notice waits until the curtain is gone, since it could be hidden behind it.
        // ResetAlpha takes back the override that ConnectToLobby made, so the curtain's next user
        // does not inherit it. The handle is copied into the callback to avoid holding this
        // component.
        curtain->JustClose([lifted = animation, notice] {
            if (WindowAnimation* c = lifted.Get()) c->ResetAlpha();
            notice();
        });
    } else {
        notice();
    }
}

void PlayOrConnect::RequestVersusMatch() {
    SoundManager::ButtonClick();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // The queue is requested only when the play window has closed, so that the two do not compete
    // for the screen.
    dialog->Close([] {
        MenuComponents* registry = MenuComponents::Instance();
        if (RankedMatch* ranked = registry ? registry->rankedMatch.Get() : nullptr)
            ranked->RequestRankedMatch();
        else
            platform::Log::Error("the menu has no ranked queue");
    });
}

void PlayOrConnect::Disconnect() {
    SoundManager::ButtonClick();
    // Without a client there is nothing to disconnect, but the banner and the window are still put
    // away.
    if (NetworkClient* client = Client()) client->DisconnectFromServer();
    destroyBanner();
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}

// An empty callback is allowed and simply lets the time pass.
void PlayOrConnect::GenericTimer(float time, std::function<void()> callback) {
    StartWait(time, [callback = std::move(callback)] {
        if (callback) callback();
    });
}
