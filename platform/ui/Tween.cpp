/*
 * Changes positions, scales, alphas or plain values over time by calling a stored function with an
 * eased fraction. The factories capture the start and end values in `apply` and hand the shared
 * state to the engine's TweenSystem. Poll advances the states frame by frame, while Tween objects
 * holding the same state can configure, kill or complete it. A state ends by setting `done`, and
 * Poll drops it after its loop, so the list may hold finished tweens in between.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Shared by the Tween objects and the system's list, so a tween runs on when its Tween object is
// thrown away.
struct Tween::State {
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool done = false;
    // Applies the eased fraction; false when its target is gone.
    std::function<bool(float)> apply;
    Handle<Behaviour> owner;
    // Tells a tween that was never bound from one whose owner is gone, since the handle gives null
    // in both cases.
    bool hasOwner = false;
    std::function<void()> onComplete;

    void Finish(bool complete) {
        if (done) return;
        // Set before `apply` and the callback run, so a callback that kills or completes its own
        // tween finds it finished.
        done = true;
        if (complete) {
            // Passes 1 itself rather than an eased value, so rounding in a curve can't miss the
            // end. If the target is gone, the callback is skipped.
            if (!apply(1)) return;
            if (auto callback = std::move(onComplete)) callback();
        }
    }
};

namespace {

constexpr float kPi = 3.14159265f;

TweenSystem& Tweens() {
    return *Engine::Require().GetOrAddSystem<TweenSystem>();
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // The back curves leave the range 0 to 1: at t = 0.5 InBack gives about -0.09 and OutBack
    // about 1.09, so `apply` must cope with values beyond both ends.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    return t;
}

Tween Tween::Start(std::shared_ptr<State> state) {
    Tweens().Add(state);
    return Tween(std::move(state));
}

Tween Tween::Move(RectTransform* target, Vector2 to, float duration, Ease ease) {
    auto state = std::make_shared<State>();
    Handle<RectTransform> handle(target);
    // Read now, not at the first frame, so a second move made before this one has run starts from
    // the same place.
    Vector2 from = target ? target->anchoredPosition : Vector2{};
    state->apply = [handle, from, to](float e) {
        RectTransform* rect = handle.Get();
        if (!rect) return false;
        rect->anchoredPosition = from + (to - from) * e;
        return true;
    };
    state->duration = duration;
    state->ease = ease;
    return Start(std::move(state));
}

Tween Tween::Move(Transform* target, Vector3 to, float duration, Ease ease) {
    auto state = std::make_shared<State>();
    Handle<Transform> handle(target);
    Vector3 from = target ? target->LocalPosition() : Vector3{};
    state->apply = [handle, from, to](float e) {
        Transform* t = handle.Get();
        if (!t) return false;
        t->SetLocalPosition(from + (to - from) * e);
        return true;
    };
    state->duration = duration;
    state->ease = ease;
    return Start(std::move(state));
}

Tween Tween::Scale(Transform* target, Vector3 to, float duration, Ease ease) {
    auto state = std::make_shared<State>();
    Handle<Transform> handle(target);
    Vector3 from = target ? target->LocalScale() : Vector3{1, 1, 1};
    state->apply = [handle, from, to](float e) {
        Transform* t = handle.Get();
        if (!t) return false;
        t->SetLocalScale(from + (to - from) * e);
        return true;
    };
    state->duration = duration;
    state->ease = ease;
    return Start(std::move(state));
}

Tween Tween::Fade(Graphic* target, float to, float duration, Ease ease) {
    auto state = std::make_shared<State>();
    Handle<Graphic> handle(target);
    float from = target ? target->Alpha() : 0;
    state->apply = [handle, from, to](float e) {
        Graphic* g = handle.Get();
        if (!g) return false;
        g->SetAlpha(from + (to - from) * e);
        return true;
    };
    state->duration = duration;
    state->ease = ease;
    return Start(std::move(state));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> apply,
                   Ease ease) {
    auto state = std::make_shared<State>();
    state->apply = [from, to, apply = std::move(apply)](float e) {
        if (apply) apply(from + (to - from) * e);
        return true;
    };
    state->duration = duration;
    state->ease = ease;
    return Start(std::move(state));
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // A finished tween ignores the callback, and a second call replaces the first one.
    if (state_ && !state_->done) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (state_) state_->unscaled = unscaled;
    return *this;
}

Tween& Tween::Bind(Behaviour* owner) {
    if (state_) {
        state_->owner = owner;
        state_->hasOwner = owner != nullptr;
    }
    return *this;
}

bool Tween::IsActive() const {
    return state_ && !state_->done;
}

void Tween::Kill() {
    if (state_) state_->Finish(false);
}

void Tween::Complete() {
    if (state_) state_->Finish(true);
}

void Tween::CompleteAll() {
    // Works on a copy, as callbacks may add to the system's list while the loop runs.
    std::vector<std::shared_ptr<State>> running = Tweens().Tweens();
    for (auto& state : running) state->Finish(true);
}

int Tween::ActiveCount() {
    int count = 0;
    for (auto& state : Tweens().Tweens())
        if (!state->done) ++count;
    return count;
}

void TweenSystem::Poll() {
    Engine& engine = Engine::Require();
    // Tweens added by callbacks during the loop lie past this count and first advance in the next
    // poll.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since adding a tween can reallocate the list while this one is in
        // use.
        std::shared_ptr<Tween::State> state = tweens_[i];
        if (state->done) continue;
        if (state->hasOwner) {
            Behaviour* owner = state->owner.Get();
            if (!owner) {
                state->Finish(false);
                continue;
            }
            // Skipped before time is added, so the tween later resumes where it stopped.
            if (!owner->IsActiveAndEnabled()) continue;
        }
        state->elapsed += state->unscaled ? engine.UnscaledDeltaTime() : engine.DeltaTime();
        // With a duration of 0.5 and 0.2 elapsed, t is 0.4, which OutQuad turns into 0.64. A
        // duration of zero or less ends on the first poll that advances it.
        float t = state->duration > 0 ? Mathf::Clamp01(state->elapsed / state->duration) : 1.f;
        if (t >= 1) {
            state->Finish(true);
        } else if (!state->apply(Evaluate(state->ease, t))) {
            state->done = true;
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

}  // namespace platform
