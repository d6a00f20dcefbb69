/*
 * Drives the ranked queue as a small state machine: every delayed step checks the state again
 * before acting, so late timers and answers fall through. A request goes from the notice to the
 * server, and then either a found match leads through LoadArena into the scene or a cancel ends
 * back in Idle. Delayed callbacks hold a Handle to the object instead of a bare pointer, since it
 * can be gone by the time they run.
 */
#include "match/RankedMatch.h"

#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "match/NetworkClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "ui/FlexibleWindow.h"
#include "ui/WindowAnimation.h"

using platform::Handle;

namespace {

NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient : nullptr;
}

std::string T(const char* key) {
    return TranslateHandler::GetMessage(key);
}

}  // namespace

void RankedMatch::RequestRankedMatch() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // Found does not block a new request; only a running wait or an unanswered cancel does.
    if (!dialog || state_ == State::Waiting || state_ == State::Cancelling) return;
    state_ = State::Waiting;
    Handle<RankedMatch> self(this);
    dialog->RequestNotice(T("connectingTittle"), T("waitingForOpponents"), nullptr, [self] {
        RankedMatch* queue = self.Get();
        // The request goes out from the notice's callback, so a state that changed in between
        // stops it here.
        if (!queue || queue->state_ != State::Waiting) return;
        if (NetworkClient* client = Client())
            client->RequestRankedMatch([self] {
                if (RankedMatch* q = self.Get()) q->OnFindRankedMatch();
            });
        // Drops a timer left from an earlier request, so that only the newest one can bring up the
        // button.
        queue->StopWait(queue->closeButtonWait_);
        queue->closeButtonWait_ = queue->StartWait(kCloseButtonDelay, [self] {
            RankedMatch* q = self.Get();
            FlexibleWindow* box = FlexibleWindow::Instance();
            if (!q || !box || q->state_ != State::Waiting) return;
            box->OverrideNotice(T("waitingForOpponents"), [self] {
                if (RankedMatch* r = self.Get()) r->CancelFindMatch();
            });
        });
    });
}

void RankedMatch::CancelFindMatch() {
    if (state_ != State::Waiting) return;
    state_ = State::Cancelling;
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->OverrideNotice(T("waitingForOpponents"), nullptr);
    destroyBanner();
    NetworkClient* client = Client();
    // The state is already Cancelling here, which OnCancelNotAnswered requires; without a
    // connection it runs at once instead of after the timeout.
    if (!client || !client->IsConnected()) return OnCancelNotAnswered();
    Handle<RankedMatch> self(this);
    client->CancelRankedMatch([self] {
        if (RankedMatch* q = self.Get()) q->OnCancelled();
    });
    // A server that never answers the cancel would keep the notice without a way out.
    StopWait(cancelWait_);
    // Answer and timeout race: the first to arrive sets Idle, and the other then returns at its
    // state check.
    cancelWait_ = StartWait(cancelTimeout, [self] {
        if (RankedMatch* q = self.Get()) q->OnCancelNotAnswered();
    });
}

void RankedMatch::OnCancelled() {
    // A match found meanwhile goes on into the arena.
    if (state_ != State::Cancelling) return;
    state_ = State::Idle;
    StopWait(cancelWait_);
    if (FlexibleWindow* dialog = FlexibleWindow::Instance()) dialog->Close(nullptr);
}

void RankedMatch::OnCancelNotAnswered() {
    if (state_ != State::Cancelling) return;
    state_ = State::Idle;
    StopWait(cancelWait_);
    platform::Log::Warning("the game server did not answer the ranked queue's cancel");
    if (FlexibleWindow* dialog = FlexibleWindow::Instance())
        dialog->OnOverrideNotice(T("serverDidNotAnswer"), nullptr);
}

void RankedMatch::OnFindRankedMatch() {
    // Set without looking at the old state, so a match found during a cancel wins and the cancel's
    // later answer or timeout does nothing.
    state_ = State::Found;
    StopWait(closeButtonWait_);
    StopWait(cancelWait_);
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    Handle<RankedMatch> self(this);
    if (dialog && dialog->OnAnimation) {
        // The notice is still opening or closing: the rest follows once that has ended.
        StartWait(0, [self] {
            // Re-enters the whole method, which repeats until the animation flag is down; the
            // steps above can run again without harm.
            if (RankedMatch* q = self.Get()) q->OnFindRankedMatch();
        });
        return;
    }
    auto load = [self] {
        if (RankedMatch* q = self.Get()) q->LoadArena();
    };
    if (dialog && dialog->IsOpenned)
        dialog->Close(load);
    else
        load();
}

void RankedMatch::LoadArena() {
    auto enter = [] { platform::SceneManager::LoadScene(NetworkClient::kArenaScene); };
    if (WindowAnimation* curtain = animation.Get()) {
        curtain->OverrideAlpha(kCurtainAlpha);
        // The scene load is handed to the curtain as its callback; with no curtain it runs
        // directly.
        curtain->JustOpen(enter);
    } else {
        enter();
    }
}
