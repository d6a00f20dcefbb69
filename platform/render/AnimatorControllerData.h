#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace platform {

class AssetManifest;

enum class AnimatorParameterType : int { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
// If / IfNot test a bool or trigger; Greater / Less a number; Equals / NotEqual an integer.
enum class AnimatorConditionMode : int {
    If = 0,
    IfNot = 1,
    Greater = 2,
    Less = 3,
    Equals = 4,
    NotEqual = 5
};

constexpr bool IsDefinedValue(AnimatorParameterType v) {
    return int(v) >= 0 && int(v) <= 3;
}
constexpr bool IsDefinedValue(AnimatorConditionMode v) {
    return int(v) >= 0 && int(v) <= 5;
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    template <class V>
    void Fields(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct AnimatorTransition {
    std::string destination;
    // All must hold.
    std::vector<AnimatorCondition> conditions;
    // Waits until the state's normalised time reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1;

    template <class V>
    void Fields(V& v) {
        v("destination", destination);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
    }
};

// A call raised when a state's time passes `time` (normalised, 0 to 1), once per loop.
struct AnimationEventData {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("functionName", functionName);
        v("stringParameter", stringParameter);
        v("intParameter", intParameter);
        v("floatParameter", floatParameter);
    }
};

struct AnimatorState {
    std::string name;
    // Shorthand for the common case: firing this trigger enters the state from any state
    // (re-firing it while in the state restarts it). Declares the trigger when it is not listed.
    std::string trigger;
    // Seconds of one play at speed 1.
    float length = 1;
    float speed = 1;
    bool loop = false;
    std::vector<AnimationEventData> events;
    std::vector<AnimatorTransition> transitions;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("trigger", trigger);
        v("length", length);
        v("speed", speed);
        v("loop", loop);
        v("events", events);
        v("transitions", transitions);
    }
};

// An authored animator controller as data/render.json holds it.
struct AnimatorControllerData {
    // Empty: the first state.
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Tried before the current state's own transitions, in order.
    std::vector<AnimatorTransition> anyStateTransitions;

    template <class V>
    void Fields(V& v) {
        v("defaultState", defaultState);
        v("parameters", parameters);
        v("states", states);
        v("anyStateTransitions", anyStateTransitions);
    }
};

// A controller checked and resolved to positions, shared by every animator that plays it.
struct AnimatorControllerAsset {
    struct Condition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int destination = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        // Has a trigger among its conditions: only such a transition may re-enter the current
        // state from "any state", since the trigger is used up and so restarts it once.
        bool firedByTrigger = false;
    };
    struct State {
        std::string name;
        float length = 1;
        float speed = 1;
        bool loop = false;
        std::vector<AnimationEventData> events;
        std::vector<Transition> transitions;
    };

    std::string name;
    int defaultState = 0;
    std::vector<AnimatorParameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;

    // Positions, or -1 when absent.
    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
};

using AnimatorControllerLibrary =
    std::map<std::string, std::shared_ptr<const AnimatorControllerAsset>, std::less<>>;

// What data/render.json holds: the sorting layers in drawing order and the animator controllers
// by asset name.
struct RenderContent {
    std::vector<std::string> sortingLayers{"Default"};
    AnimatorControllerLibrary animatorControllers;
};

// Reads and checks the file. Every controller must be named in the manifest's
// "animatorControllers" and every name there must have a controller; states, parameters and
// transitions must refer to what exists; errors name the file and the JSON path.
Result<RenderContent> LoadRenderContent(const std::filesystem::path& file,
                                        const AssetManifest* assets);

}  // namespace platform
