#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

class WindowAnimation;

// The ranked queue's waiting notice. It has no close button for its first second, then one that
// cancels the queue; a cancel takes the button away until the server's answer closes the notice
// (or, without an answer in time, offers a close). When the server puts the player into a ranked
// room the notice closes, the curtain falls and the arena scene loads.
class RankedMatch : public platform::Behaviour {
public:
    static constexpr double kCloseButtonDelay = 1;
    static constexpr float kCurtainAlpha = 1.1f;

    platform::Handle<WindowAnimation> animation;
    // Seconds of game time a cancel waits for the server's answer.
    double cancelTimeout = 10;

    // The bottom banner advert, hidden on a cancel.
    platform::Seam<void()> destroyBanner{"RankedMatch.destroyBanner"};

    void RequestRankedMatch();
    void CancelFindMatch();
    // The server put the player into a ranked room.
    void OnFindRankedMatch();

    enum class State { Idle, Waiting, Cancelling, Found };
    State CurrentState() const { return state_; }

private:
    void OnCancelled();
    void OnCancelNotAnswered();
    void LoadArena();

    State state_ = State::Idle;
    platform::WaitHandle closeButtonWait_;
    platform::WaitHandle cancelWait_;
};
