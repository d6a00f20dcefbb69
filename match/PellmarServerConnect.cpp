/*
 * Takes the player from a press to a greeted game-server connection, either straight to a single
 * host or through a list of servers. Both ways meet in ConnectTo, which raises connecting_ and
 * starts the wait for an answer. The greeting, a refusal, a lost connection or the timeout ends
 * the attempt; whichever comes first clears connecting_, and the later ones then return without
 * effect. The callbacks hold handles instead of bare pointers, because windows open and close over
 * time and the menu may be gone when they run.
 */
#include "match/PellmarServerConnect.h"

#include "core/LobbyManager.h"
#include "core/MenuComponents.h"
#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "match/NetworkClient.h"
#include "match/PlayOrConnect.h"
#include "match/TemplateHost.h"
#include "platform/engine/Log.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleWindow.h"

using platform::Handle;

namespace {

constexpr int kVisibleServers = 4;
constexpr platform::Vector2 kBackgroundOffset{0, 20};

StaticComponents* Hub() {
    return StaticComponents::instance.Get();
}

std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

}  // namespace

void PellmarServerConnect::Request(std::function<void()> /*onConnectSucess*/) {
    // A second press while one connection is on its way would start another over it.
    if (connecting_) return;
    StaticComponents* hub = Hub();
    const std::vector<HostObject> none;
    const std::vector<HostObject>& groups = hub && hub->Orvane() ? hub->Orvane()->Host() : none;
    // No group at all, or no hub to read the groups from, also takes this way; the list then has
    // no rows.
    if (groups.size() != 1) return OpenServerList();
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<PellmarServerConnect> self(this);
    // The callback keeps its own copy of the group, so it does not depend on the configuration
    // staying unchanged while the notice opens.
    const HostObject group = groups.front();
    dialog->RequestNotice("Connecting", "Resolving host, please wait", nullptr, [self, group] {
        PellmarServerConnect* choice = self.Get();
        if (!choice) return;
        if (group.hostList.empty()) {
            // Nothing to try again: the configuration itself lacks the server.
            platform::Log::Error("the host group '", group.country, "' lists no game server");
            if (FlexibleWindow* box = FlexibleWindow::Instance())
                box->OnOverrideNotice(T("onConnectingToServerFail"), nullptr);
            return;
        }
        // Only the first host of the group is used; further hosts are not tried when it fails.
        const Host& host = group.hostList.front();
        choice->ConnectTo(host.ipToConnect, host.port);
        choice->requestBanner();
    });
}

void PellmarServerConnect::OpenServerList() {
    StaticComponents* hub = Hub();
    // Cleared before the hub is tested, so a missing hub leaves an empty list and not the rows of
    // an earlier opening.
    servers.clear();
    if (hub && hub->Orvane()) servers = GetServerObject(hub->Orvane()->Host());
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    if (!popup) return;
    popup->RegisterTemplate(TemplateHost::kTemplateName);
    popup->SetHorizontal();
    popup->OverrideLimit(Limit::ElementCount, kVisibleServers);
    popup->OverrideOffset(kBackgroundOffset);
    if (ScrollWindowController* window = popup->Window())
        window->OverrideScrollOffset({0, 0}, OverrideVector::Y);
    Handle<PellmarServerConnect> self(this);
    Handle<DynamicScrollWindow> list(popup);
    // The rows are requested only once the window reports that it is open. Both handles are tested
    // again then, since either object may have gone in the meantime.
    popup->ExternalOpen([self, list] {
        PellmarServerConnect* choice = self.Get();
        DynamicScrollWindow* popup = list.Get();
        if (!choice || !popup) return;
        popup->Request(choice->windowHeight, false);
        if (popup->UI()) popup->UI()->SetTittle(T("serverTittle"));
        popup->ConfigureBackButton([self] {
            if (PellmarServerConnect* c = self.Get()) c->destroyBanner();
        });
        popup->OverrideOffset(kBackgroundOffset);
        popup->RequestWindow<TemplateHostManager>(
            choice->servers,
            [self](const ServerObject& element, int index) {
                if (PellmarServerConnect* c = self.Get()) c->OnSelectElement(element, index);
            },
            true);
        popup->Centralize();
        choice->requestBanner();
    });
}

void PellmarServerConnect::OnSelectElement(const ServerObject& element, int /*index*/) {
    SoundManager::ButtonClick();
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    Handle<PellmarServerConnect> self(this);
    // Address and port are copied because the element is only borrowed for this call, while the
    // connection starts after the list has closed and the notice has opened.
    auto notice = [self, ip = element.IP, port = element.Port] {
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!dialog || !self) return;
        dialog->RequestNotice(T("connectingTittle"), T("onConnectingToServer"), nullptr,
                              [self, ip, port] {
                                  if (PellmarServerConnect* c = self.Get()) c->ConnectTo(ip, port);
                              });
    };
    if (popup)
        popup->ExternalClose(notice);
    else
        notice();
}

void PellmarServerConnect::ConnectTo(const std::string& ip, int port) {
    StaticComponents* hub = Hub();
    NetworkClient* client = hub ? hub->networkClient : nullptr;
    if (!client) return;
    // Raised before Connect: an answer that arrives during that very call would otherwise be
    // ignored, as both result methods return while the flag is down. The wait is also started
    // first, so such an answer can stop it.
    connecting_ = true;
    Handle<PellmarServerConnect> self(this);
    // A server that takes the connection and never greets the player would leave the notice
    // without a way out.
    StopWait(answerWait_);
    answerWait_ = StartWait(answerTimeout, [self] {
        PellmarServerConnect* choice = self.Get();
        if (!choice || !choice->connecting_) return;
        platform::Log::Warning("the game server did not greet the player within ",
                               choice->answerTimeout, " s");
        // The disconnect may itself report the loss through OnConnectToServer and end the attempt
        // there; the direct call below then finds connecting_ cleared and returns, so the failure
        // is shown once.
        if (StaticComponents* hub = Hub(); hub && hub->networkClient)
            hub->networkClient->DisconnectFromServer();
        choice->OnConnectServerFail();
    });
    client->Connect(
        ip, port,
        [self] {
            if (PellmarServerConnect* c = self.Get()) c->OnConnectServerSucess();
        },
        [self] {
            if (PellmarServerConnect* c = self.Get()) c->OnConnectServerFail();
        });
}

void PellmarServerConnect::OnConnectServerSucess() {
    // Every greeting runs this; only the one that ends a connecting notice opens the play window.
    if (!connecting_) return;
    connecting_ = false;
    StopWait(answerWait_);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // Runs after the notice has closed, because CreateOptions opens the same FlexibleWindow with
    // other contents.
    auto open = [] {
        MenuComponents* registry = MenuComponents::Instance();
        if (::PlayOrConnect* play = registry ? registry->playOrConnect.Get() : nullptr)
            play->CreateOptions();
    };
    if (dialog)
        dialog->Close(open);
    else
        open();
}

void PellmarServerConnect::OnConnectServerFail() {
    if (!connecting_) return;
    // Must be cleared before the player can try again, since Request refuses to start while it is
    // set.
    connecting_ = false;
    StopWait(answerWait_);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<PellmarServerConnect> self(this);
    // A new try goes through Request and reads the host groups again, so it may open the list
    // where the first one connected directly.
    auto again = [self] {
        if (PellmarServerConnect* c = self.Get()) c->Request(nullptr);
    };
    // The failure may come while the notice still opens: its text is replaced once it is up.
    auto fail = [self, again] {
        if (FlexibleWindow* box = FlexibleWindow::Instance())
            box->OnOverrideNotice(T("onConnectingToServerFail"), again);
    };
    WhenStill(fail);
}

void PellmarServerConnect::OnConnectToServer(bool connected) {
    // The lobby hears of each change, whether or not an attempt is running. A true value does not
    // end the wait: that takes the greeting.
    if (LobbyManager* lobby = LobbyManager::instance.Get()) lobby->OnConnectToServer(connected);
    // The connection taken and lost again before the greeting ends the wait as a failure.
    if (!connected && connecting_) OnConnectServerFail();
}
