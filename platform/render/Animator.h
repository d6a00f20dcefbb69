#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/render/AnimatorControllerData.h"

namespace platform {

// An event of the playing state, raised on the animator's frame.
struct AnimationEvent {
    std::string stateName;
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

// Plays one authored controller, driven by the engine's frame clock. Each frame it first takes
// the first transition whose conditions hold (transitions from any state, then the current
// state's), then advances the state's time, stands the object's children in the state's clip
// (child i follows the controller's part i) and raises the events it passes.
//
// Triggers: one that the controller does not declare is ignored; one that is set waits for the
// next frame of the animator and is used up by the transition it fires; if none fires, it is
// cleared then all the same, so a trigger never fires a move frames later. When several hold in
// one frame, the transition of the trigger set last wins (a name played later replaces an
// earlier one), and any trigger transition wins over one of standing conditions. A trigger
// transition that leads to the state already playing restarts that state. While the animator is
// switched off (or its object is inactive) it stands still and triggers are ignored.
class Animator : public Behaviour {
public:
    // Room for any controller's name from the start: a pooled animator handed one with a longer
    // name than it held before would otherwise allocate in the middle of a match.
    Animator() : Behaviour(kUpdate) { controllerName_.name.reserve(kNameRoom); }

    // Multiplies the time of every state.
    float speed = 1;

    // The controller by asset name; an unknown name leaves the animator without one (logged).
    // A new controller starts in its default state with its parameters' defaults.
    void SetController(const AnimatorController& controller);
    void SetController(std::shared_ptr<const AnimatorControllerAsset> controller);
    const AnimatorController& Controller() const { return controllerName_; }
    bool HasController() const { return asset_ != nullptr; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Parameters of another type or unknown names are ignored; reads of them give the default.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to a state at once; an unknown state is ignored.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // Empty without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // Time in the state over its length: it passes 1 at the end of each loop, a state that does
    // not loop holds at 1.
    float NormalizedTime() const;
    // How many states were entered (restarts included) since the controller was set.
    int StateEntries() const { return entries_; }

    Event<const AnimationEvent&>& AnimationEvents() { return events_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
        // When a trigger was set, to rank the transitions it fires.
        uint64_t setAt = 0;
    };
    // The parameter values, within the animator for the usual few (every frame reads them for
    // every animator whose controller has parameters, and a separate block for each would be one
    // more miss each), on the heap past that.
    class Values {
    public:
        size_t size() const { return size_; }
        // Back to `n` default values.
        void Reset(size_t n) {
            size_ = n;
            if (n <= kInline) {
                heap_.clear();
                std::fill_n(inline_.begin(), n, Value{});
            } else {
                heap_.assign(n, Value{});
            }
        }
        Value& operator[](size_t i) { return size_ <= kInline ? inline_[i] : heap_[i]; }
        const Value& operator[](size_t i) const { return size_ <= kInline ? inline_[i] : heap_[i]; }

    private:
        static constexpr size_t kInline = 4;
        // The count first: each value read reads it too, to tell the animator's own from the
        // heap's.
        size_t size_ = 0;
        std::array<Value, kInline> inline_{};
        std::vector<Value> heap_;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    Value* Find(std::string_view name, AnimatorParameterType type);
    const Value* Find(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const AnimatorControllerAsset::Transition& t) const;
    void Enter(int state, float normalizedTime);
    void Advance(float dt);
    // Stands the object's children in the playing state's clip at its time.
    void ApplyPose();

    static constexpr size_t kNameRoom = 96;
    // What each frame reads comes first, beside the part's own flags; the name and the listeners
    // are read on a change only.
    std::shared_ptr<const AnimatorControllerAsset> asset_;
    int state_ = -1;
    float time_ = 0;
    // Events at the very start of a state fire on its first frame.
    bool fresh_ = false;
    int entries_ = 0;
    uint64_t triggersSet_ = 0;
    Values values_;
    AnimatorController controllerName_;
    Event<const AnimationEvent&> events_;
};

}  // namespace platform
