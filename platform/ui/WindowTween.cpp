/*
 * Play flips the state and starts one alpha tween, and PlayTowards prepares the state so that flip
 * lands on the requested side.
 */
#include "platform/ui/WindowTween.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

void WindowTween::Play() {
    running_.Kill();
    opened_ = !opened_;
    bool intro = opened_;
    Graphic* graphic = target.Get();
    if (graphic && intro) graphic->gameObject->SetActive(true);
    // Starting at the current alpha, say 0.3 in mid-fade, avoids a jump on reversal.
    float from = graphic ? graphic->Alpha() : (intro ? fadeStart_ : fadeEnd_);
    float to = intro ? fadeEnd_ : fadeStart_;
    // The callbacks look these handles up when they run, since either object may be gone by then.
    Handle<Graphic> fading = target;
    Handle<WindowTween> self(this);
    running_ = Tween::Value(
                   from, to, duration,
                   [fading](float alpha) {
                       if (Graphic* g = fading.Get()) g->SetAlpha(alpha);
                   },
                   intro ? introEase : exitEase)
                   .SetUnscaled(useUnscaledTime)
                   .Bind(this)
                   .OnComplete([self, intro] {
                       if (WindowTween* tween = self.Get())
                           (intro ? tween->onIntroEnd : tween->onExitEnd).Invoke();
                   });
}

void WindowTween::PlayTowards(bool open) {
    if (open == opened_) {
        if (running_.IsActive()) return;
        // Play undoes this: with open true, opened_ becomes false here, then true there, selecting
        // the intro.
        opened_ = !open;
    }
    Play();
}

}  // namespace platform
