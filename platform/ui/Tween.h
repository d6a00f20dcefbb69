#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

class Behaviour;
class Graphic;
class RectTransform;
class Transform;

enum class Ease {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InBack = 10,
    OutBack = 11,
    InOutBack = 12,
};

// The eased fraction for a linear fraction t in [0, 1].
float Evaluate(Ease ease, float t);

// A running tween. Tweens advance with the engine clock (game time, or real frame time when
// unscaled) at the start of every frame, end on their target value and then run their completion
// callback once. A tween whose target or owner is destroyed ends silently; one whose owner is
// switched off waits.
class Tween {
public:
    Tween() = default;

    // Moves an interface object's anchored position.
    static Tween Move(RectTransform* target, Vector2 to, float duration, Ease ease = Ease::OutQuad);
    // Moves an object's local position.
    static Tween Move(Transform* target, Vector3 to, float duration, Ease ease = Ease::OutQuad);
    static Tween Scale(Transform* target, Vector3 to, float duration, Ease ease = Ease::OutQuad);
    // Fades a graphic's alpha.
    static Tween Fade(Graphic* target, float to, float duration, Ease ease = Ease::Linear);
    // Any value: `apply` receives the eased value every frame. Bind it with Bind to end it with
    // the object it changes.
    static Tween Value(float from, float to, float duration, std::function<void(float)> apply,
                       Ease ease = Ease::Linear);

    Tween& OnComplete(std::function<void()> callback);
    Tween& SetUnscaled(bool unscaled = true);
    // Pauses while `owner` is switched off; ends (without completing) when it is destroyed.
    Tween& Bind(Behaviour* owner);

    bool IsActive() const;
    // Ends without reaching the target and without the callback.
    void Kill();
    // Jumps to the target value and runs the callback now.
    void Complete();

    // Every running tween jumps to its end, with callbacks, in the order they were started;
    // tweens started by those callbacks keep running. For tests, which need no clock for it.
    static void CompleteAll();
    static int ActiveCount();

    struct State;

private:
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static Tween Start(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

// Runs the tweens of an engine.
class TweenSystem : public System {
public:
    void Poll() override;
    void Add(std::shared_ptr<Tween::State> state) { tweens_.push_back(std::move(state)); }
    std::vector<std::shared_ptr<Tween::State>>& Tweens() { return tweens_; }

private:
    std::vector<std::shared_ptr<Tween::State>> tweens_;
};

}  // namespace platform
