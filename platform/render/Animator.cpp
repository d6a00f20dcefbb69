/*
 * Runs a resolved controller as a state machine and poses the object's children from it. Setting a
 * controller sizes the parameter values to its parameters and enters its default state; callers
 * then change values by name. Each Update picks at most one transition, clears the triggers,
 * enters the destination and passes the frame's time to Advance, which moves the clock, poses the
 * children and raises events. state_ and values_ are indexed by the current asset, so they have to
 * change together with asset_.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Rendering.h"

namespace platform {

namespace {
const std::string kNoState;
}

void Animator::SetController(const AnimatorController& controller) {
    if (controller.IsNone()) {
        controllerName_ = controller;
        SetController(std::shared_ptr<const AnimatorControllerAsset>());
        return;
    }
    auto asset = Rendering::Get().FindController(controller.name);
    if (!asset) Log::Error("animator controller '", controller.name, "' is not loaded");
    // A name that was not found arrives here as null, which clears the old controller instead of
    // letting it play on. The overload overwrites controllerName_, so the requested name is stored
    // after it.
    SetController(std::move(asset));
    controllerName_ = controller;
}

void Animator::SetController(std::shared_ptr<const AnimatorControllerAsset> controller) {
    // Setting the controller that already plays leaves its state, time and parameter values alone.
    // Null is let through and clears even when there was none.
    if (controller && controller == asset_) return;
    asset_ = std::move(controller);
    // Into the name's own storage: switching between known controllers allocates nothing.
    if (asset_)
        controllerName_.name.assign(asset_->name);
    else
        controllerName_.name.clear();
    values_.Reset(asset_ ? asset_->parameters.size() : 0);
    state_ = -1;
    entries_ = 0;
    if (!asset_) return;
    for (size_t i = 0; i < values_.size(); ++i) {
        const auto& p = asset_->parameters[i];
        values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    Enter(asset_->defaultState, 0);
}

// Gives the parameter's index, which is also its index in values_, or -1 without a controller, for
// an unknown name or for another type. SetBool on an Int parameter therefore does nothing, and
// GetBool on it returns false.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!asset_) return -1;
    int p = asset_->FindParameter(name);
    return p >= 0 && asset_->parameters[p].type == type ? p : -1;
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
    int p = Parameter(name, type);
    return p >= 0 ? &values_[p] : nullptr;
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    int p = Parameter(name, type);
    return p >= 0 ? &values_[p] : nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsActiveAndEnabled()) return;
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) {
        v->b = true;
        // Counted up before it is stored, so a set trigger ranks at least 1 and beats the 0 of a
        // transition without triggers.
        v->setAt = ++triggersSet_;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool);
    return v && v->b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float)) v->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Float);
    return v ? v->f : 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!asset_) return;
    int s = asset_->FindState(stateName);
    if (s < 0) {
        Log::Warning("animator controller '", asset_->name, "' has no state '", stateName, "'");
        return;
    }
    Enter(s, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
    return asset_ && state_ >= 0 ? asset_->states[state_].name : kNoState;
}

float Animator::NormalizedTime() const {
    if (!asset_ || state_ < 0) return 0;
    const auto& s = asset_->states[state_];
    // Not wrapped for a looping state: 5 seconds into a length of 2 gives 2.5. The controller
    // loader admits only lengths above 0, which this division relies on.
    return time_ / s.length;
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    const auto& s = asset_->states[state_];
    float n = std::max(0.f, normalizedTime);
    // A looping state may start past its first loop; one that does not loop is held at its end.
    // With length 2, a start of 1.5 becomes time 3 when looping and time 2 otherwise.
    if (!s.loop) n = std::min(n, 1.f);
    time_ = n * s.length;
    fresh_ = n == 0;
    ++entries_;
    // A piece stands in its new pose at once, not a frame later.
    ApplyPose();
}

void Animator::ApplyPose() {
    const auto& s = asset_->states[state_];
    if (!s.clip || !transform) return;
    const int children = transform->ChildCount();
    const int parts = static_cast<int>(s.partTracks.size());
    // Stops at the shorter of the two: children without a part keep their place, and parts without
    // a child are passed over.
    for (int i = 0; i < parts && i < children; ++i) {
        AnimationPartPose pose = s.clip->Sample(s.partTracks[i], time_, s.length, s.loop);
        Transform* child = transform->GetChild(i);
        child->SetLocalPosition({pose.offset.x, pose.offset.y, child->LocalPosition().z});
        child->SetLocalRotationZ(pose.rotation);
    }
}

bool Animator::Holds(const AnimatorControllerAsset::Transition& t) const {
    // Compared with the unwrapped time, so once a looping state has passed an exit time of 0.9
    // this holds in the later loops too.
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = asset_->parameters[c.parameter].type == AnimatorParameterType::Int
                         ? static_cast<float>(v.i) > c.threshold
                         : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = asset_->parameters[c.parameter].type == AnimatorParameterType::Int
                         ? static_cast<float>(v.i) < c.threshold
                         : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = static_cast<float>(v.i) == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = static_cast<float>(v.i) != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() {
    if (!asset_ || state_ < 0) return;
    const AnimatorControllerAsset::Transition* taken = nullptr;
    uint64_t takenRank = 0;
    // Keeps the best transition so far. Its rank is the latest setAt among its triggers, and only
    // a higher rank replaces it, so equal ranks go to the one looked at first. With triggers set
    // 3rd and 5th, the transition of the 5th wins wherever it is listed.
    auto consider = [&](const AnimatorControllerAsset::Transition& t) {
        if (!Holds(t)) return;
        uint64_t rank = 0;
        for (const auto& c : t.conditions)
            if (asset_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                rank = std::max(rank, values_[c.parameter].setAt);
        if (!taken || rank > takenRank) {
            taken = &t;
            takenRank = rank;
        }
    };
    for (const auto& t : asset_->anyStateTransitions) {
        // Only a trigger may re-enter the playing state, or a held bool would restart it forever.
        if (t.destination == state_ && !t.firedByTrigger) continue;
        consider(t);
    }
    for (const auto& t : asset_->states[state_].transitions) consider(t);
    if (taken) {
        for (const auto& c : taken->conditions)
            if (asset_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                values_[c.parameter].b = false;
    }
    // Triggers no transition wanted are not kept for later. Counted by the controller's
    // parameters (as many as the values): a controller without any leaves the values unread.
    for (size_t i = 0; i < asset_->parameters.size(); ++i)
        if (asset_->parameters[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
    // Comes before Advance, so the new state already receives this frame's time and can raise its
    // first events. A further transition waits for the next Update.
    if (taken) Enter(taken->destination, 0);
    Advance(Time::DeltaTime() * speed);
}

// SetTrigger ignores calls while switched off, but one set just before would still be held and
// could fire when the animator comes back.
void Animator::OnDisable() {
    if (!asset_) return;
    for (size_t i = 0; i < values_.size(); ++i)
        if (asset_->parameters[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
}

void Animator::Advance(float dt) {
    const auto& s = asset_->states[state_];
    float before = time_;
    float after = time_ + std::max(0.f, dt) * s.speed;
    if (!s.loop) after = std::min(after, s.length);
    bool fresh = fresh_;
    // Cleared before listeners run, since one that calls Play may set it again for the state it
    // enters.
    fresh_ = false;
    time_ = after;
    ApplyPose();
    if (s.events.empty()) return;
    // Kept alive from here: an event listener may replace the controller.
    std::shared_ptr<const AnimatorControllerAsset> hold = asset_;
    // Normalised positions; an event at t fires in loop k when the frame passes k + t.
    float from = before / s.length, to = after / s.length;
    // One long frame can cross several loops. From 0.9 to 2.1, loops 0 to 2 are searched: an event
    // at 0.5 fires once, at 1.5, and one at 0 fires twice, at 1 and at 2.
    int firstLoop = static_cast<int>(std::floor(from)), lastLoop = static_cast<int>(std::floor(to));
    const int stateAtStart = state_;
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const auto& e : s.events) {
            float at = static_cast<float>(k) + e.time;
            // The start is left out and the end included, so an event exactly on a frame's end
            // fires then and not again from the next frame's start. A fresh state includes its
            // start too, or an event at 0 would be missed.
            bool passed = (at > from || (fresh && k == 0 && at == from)) && at <= to;
            if (!passed) continue;
            events_.Invoke(AnimationEvent{s.name, e.functionName, e.stringParameter, e.intParameter,
                                          e.floatParameter});
            // A listener may have replaced the controller or moved the state.
            if (asset_ != hold || state_ != stateAtStart) return;
        }
    }
}

}  // namespace platform
