/*
 * Connects to the one configured host behind a notice window and turns the outcome into a single
 * result. Request stores the success callback and opens the notice, whose own callback starts both
 * a timeout wait and the connection. Success, failure and timeout all meet at connecting_, and the
 * first to arrive ends the attempt. The lambdas hold handles to this object, so a late answer
 * after its destruction is ignored.
 */
#include "match/SimpleServerConnect.h"

#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/FlexibleWindow.h"

using platform::Handle;

namespace {
platform::EngineHandle<SimpleServerConnect> gInstance;
}

SimpleServerConnect* SimpleServerConnect::Instance() {
    if (!gInstance) gInstance = platform::GameObject::FindObjectOfType<SimpleServerConnect>();
    return gInstance.Get();
}

void SimpleServerConnect::Request(std::function<void()> onSucess) {
    onConnectSucess = std::move(onSucess);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    Handle<SimpleServerConnect> self(this);
    dialog->RequestNotice("Connecting", "Resolving host, please wait", nullptr, [self] {
        SimpleServerConnect* choice = self.Get();
        StaticComponents* hub = StaticComponents::instance.Get();
        if (!choice || !hub || !hub->networkClient) return;
        choice->connecting_ = true;
        // Ends the wait of an earlier attempt, whose timeout would otherwise fail this newer one.
        choice->StopWait(choice->answerWait_);
        choice->answerWait_ = choice->StartWait(choice->answerTimeout, [self] {
            SimpleServerConnect* c = self.Get();
            if (!c || !c->connecting_) return;
            platform::Log::Warning("the game server did not greet the player within ",
                                   c->answerTimeout, " s");
            // Drops the link before reporting. connecting_ is still true here, so if the
            // disconnect itself reports a failure, that report is handled and the call below
            // returns early.
            if (StaticComponents* h = StaticComponents::instance.Get(); h && h->networkClient)
                h->networkClient->DisconnectFromServer();
            c->OnConnectServerFail();
        });
        hub->networkClient->Connect(
            choice->host,
            [self] {
                if (SimpleServerConnect* c = self.Get()) c->OnConnectServerSucess();
            },
            [self] {
                if (SimpleServerConnect* c = self.Get()) c->OnConnectServerFail();
            });
    });
}

void SimpleServerConnect::OnConnectServerSucess() {
    // Ignores a greeting that comes after the timeout or a failure has already ended the attempt.
    if (!connecting_) return;
    connecting_ = false;
    StopWait(answerWait_);
    Handle<SimpleServerConnect> self(this);
    auto done = [self] {
        SimpleServerConnect* choice = self.Get();
        if (choice && choice->onConnectSucess) {
            // Runs a copy, because the callback may call Request and so replace onConnectSucess
            // while it is executing.
            std::function<void()> callback = choice->onConnectSucess;
            callback();
        }
    };
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->Close(done);
    else
        done();
}

void SimpleServerConnect::OnConnectServerFail() {
    if (!connecting_) return;
    connecting_ = false;
    StopWait(answerWait_);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    if (!dialog) return;
    // Looks the window up again when it runs instead of capturing a pointer that may be stale by
    // then.
    auto fail = [] {
        if (FlexibleWindow* box = FlexibleWindow::Instance())
            box->OnOverrideNotice("Error on connect to server", nullptr);
    };
    WhenStill(fail);
}
