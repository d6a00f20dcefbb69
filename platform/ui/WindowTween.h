#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/Tween.h"

namespace platform {

class Graphic;

// The two-state tween of a window's overlay. It is open or closed; every Play flips it: the intro
// (from closed) fades the target's alpha to the fade end and raises onIntroEnd, the exit (from
// open) fades it back to the fade start and raises onExitEnd. A Play during a running animation
// turns it around from where it is, and only the new direction's end is raised. The intro shows
// the target's object first. It runs while the component is switched on.
class WindowTween : public Behaviour {
public:
    Handle<Graphic> target;
    float duration = 0.25f;
    Ease introEase = Ease::OutQuad;
    Ease exitEase = Ease::InQuad;
    // Runs on real frame time, so a paused game still animates its windows.
    bool useUnscaledTime = true;
    Event<> onIntroEnd;
    Event<> onExitEnd;

    void Play();
    // Plays toward one state whatever the current one: a running animation toward it goes on, a
    // tween at rest in it plays that direction again (from where it stands), so its end is raised
    // either way.
    void PlayTowards(bool open);
    bool IsOpen() const { return opened_; }
    bool IsPlaying() const { return running_.IsActive(); }
    // Sets the state without playing.
    void SetState(bool opened) { opened_ = opened; }
    float FadeStart() const { return fadeStart_; }
    float FadeEnd() const { return fadeEnd_; }
    void SetFade(float start, float end) {
        fadeStart_ = start;
        fadeEnd_ = end;
    }

protected:
    void OnDestroy() override { running_.Kill(); }

private:
    bool opened_ = false;
    float fadeStart_ = 0;
    float fadeEnd_ = 0.7f;
    Tween running_;
};

}  // namespace platform
