/*
 * Shows short banners one at a time through a tween that opens, rests and closes again.
 * TweenedBanner drives the cycle from Open through OnIntro and OnExit to OnClosed, with waits in
 * between; the two box classes fill in their content before Open and take the next queued entry in
 * OnClosed. isRunning decides whether a request is shown or queued, so it stays true from Open
 * until the wait after closing is over.
 */
#include "match/GameplayMessage.h"

#include <algorithm>
#include <utility>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowTween.h"

namespace {

// Fully shown: the tween rests 0.2 s, then 0.3 s more before it closes; closed, 0.2 s before the
// next one.
constexpr double kRest = 0.2;
constexpr double kHold = 0.3;
constexpr double kAfter = 0.2;

void EnableTween(const platform::Handle<platform::WindowTween>& handle, bool enabled) {
    if (platform::WindowTween* tween = handle.Get()) tween->SetEnabled(enabled);
}

// Toggles the box: open when closed, closed when open.
void Toggle(const platform::Handle<platform::WindowTween>& handle) {
    if (platform::WindowTween* tween = handle.Get()) tween->Play();
}

}  // namespace

// ---- the two-way box ----------------------------------------------------------------------------

void TweenedBanner::Open() {
    isRunning = true;
    EnableTween(_tween, true);
    if (!_tween) {
        // Without its animation the box keeps its times all the same.
        OnIntro();
        return;
    }
    // The tween's end events are subscribed to once only. Subscribing on every Open would run
    // OnIntro and OnExit several times per cycle.
    if (!initialized) {
        initialized = true;
        platform::Handle<TweenedBanner> self(this);
        _tween->onIntroEnd.Add([self] {
            if (TweenedBanner* box = self.Get()) box->OnIntro();
        });
        _tween->onExitEnd.Add([self] {
            if (TweenedBanner* box = self.Get()) box->OnExit();
        });
    }
    Toggle(_tween);
}

void TweenedBanner::OnIntro() {
    platform::Handle<TweenedBanner> self(this);
    StartWait(kRest, [self] {
        TweenedBanner* box = self.Get();
        if (!box) return;
        // The tween is off during the hold and switched on again just before the toggle, which
        // closes the box because it is open at that point.
        EnableTween(box->_tween, false);
        box->StartWait(kHold, [self] {
            TweenedBanner* again = self.Get();
            if (!again) return;
            EnableTween(again->_tween, true);
            if (again->_tween)
                Toggle(again->_tween);
            else
                again->OnExit();
        });
    });
}

void TweenedBanner::OnExit() {
    platform::Handle<TweenedBanner> self(this);
    StartWait(kAfter, [self] {
        TweenedBanner* box = self.Get();
        if (!box) return;
        EnableTween(box->_tween, false);
        // Cleared before OnClosed, because that may open the next queued box and set the flag
        // again. In the other order the flag would be false while a box is showing.
        box->isRunning = false;
        box->OnClosed();
    });
}

// ---- the message box ----------------------------------------------------------------------------

void GameplayMessage::RequestWindow(const std::string& message) {
    if (isRunning) {
        announcerQueue.push_back(message);
        return;
    }
    Show(message);
}

void GameplayMessage::Show(const std::string& message) {
    if (platform::Text* text = message_text.Get()) text->text = message;
    Open();
}

void GameplayMessage::OnClosed() {
    // Taken out before anything else runs, so the event belongs to the text that has just closed.
    // After OverrideFont, a text waiting in the queue is therefore already on screen when the
    // title font comes back.
    std::function<void()> finished = std::move(onFinishEvent);
    onFinishEvent = nullptr;
    if (!announcerQueue.empty()) {
        std::string next = std::move(announcerQueue.front());
        announcerQueue.pop_front();
        Show(next);
    }
    if (finished) finished();
}

void GameplayMessage::SetFont(const platform::Font& font, float size) {
    platform::Text* text = message_text.Get();
    if (!text) return;
    text->font = font;
    text->fontSize = size;
}

void GameplayMessage::OverrideFont() {
    SetFont(defaultFont, defaultFontSize);
    platform::Handle<GameplayMessage> self(this);
    onFinishEvent = [self] {
        if (GameplayMessage* box = self.Get()) box->SetFont(box->titteFont, box->tittleFontSize);
    };
}

// ---- the defeat announcer -----------------------------------------------------------------------

void GameplayAnnouncer::RequestWindow(int index) {
    // Defeats are counted from 1, so zero and below ask for no banner.
    if (index < 1) return;
    if (isRunning) {
        announcerQueue.push_back(index);
        return;
    }
    Show(index);
}

void GameplayAnnouncer::Show(int index) {
    if (announcerData.empty()) return;
    isRunning = true;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlayAnnouncer(index);
    // Index 1 is entry 0. With five entries, index 7 gives min(7, 5) - 1 = 4, the last one, while
    // the voice above still gets 7.
    const Announcer& entry = announcerData[static_cast<size_t>(
        std::min<int>(index, static_cast<int>(announcerData.size())) - 1)];
    if (platform::Text* text = message_text.Get()) text->text = entry.hash;
    if (platform::Image* icon = icon_image.Get()) icon->sprite = entry.icon;
    Open();
}

void GameplayAnnouncer::OnClosed() {
    if (!announcerQueue.empty()) {
        int next = announcerQueue.front();
        announcerQueue.pop_front();
        Show(next);
    }
    // Kept after the call, unlike the message box's event, so it runs each time a banner closes.
    if (onFinishEvent) onFinishEvent();
}
