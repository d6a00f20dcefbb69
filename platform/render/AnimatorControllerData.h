#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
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

// Where one animated part (a child of the animator's object) stands in a frame: its local
// position and its turn about z in degrees, counter-clockwise.
struct AnimationPartPose {
    Vector2 offset;
    float rotation = 0;

    template <class V>
    void Fields(V& v) {
        v("offset", offset);
        v("rotation", rotation);
    }
};

// One key of a clip: at `time` seconds from the clip's start every part stands as given; between
// keys the parts move in straight lines.
struct AnimationFrameData {
    float time = 0;
    std::map<std::string, AnimationPartPose> parts;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("parts", parts);
    }
};

struct AnimationClipData {
    std::vector<AnimationFrameData> frames;

    template <class V>
    void Fields(V& v) {
        v("frames", frames);
    }
};

// A clip checked and resolved: its part names in order, and at each key one pose per part.
struct AnimationClipAsset {
    struct Key {
        float time = 0;
        std::vector<AnimationPartPose> poses;
    };

    std::string name;
    std::vector<std::string> parts;
    std::vector<Key> frames;

    // Position of a part, or -1.
    int FindPart(std::string_view partName) const;
    // The pose of part `part` at `time` seconds into a state of `length` seconds: a looping state
    // runs from the last key back to the first by its end, one that does not holds its last key.
    AnimationPartPose Sample(int part, float time, float length, bool loop) const;
};

using AnimationClipLibrary =
    std::map<std::string, std::shared_ptr<const AnimationClipAsset>, std::less<>>;

// Reads and checks data/animations.json: every clip has keys from time 0 on in rising order,
// each naming the same parts. Errors name the file and the JSON path.
Result<AnimationClipLibrary> LoadAnimationClips(const std::filesystem::path& file);

struct AnimatorState {
    std::string name;
    // Shorthand for the common case: firing this trigger enters the state from any state
    // (re-firing it while in the state restarts it). Declares the trigger when it is not listed.
    std::string trigger;
    // Seconds of one play at speed 1.
    float length = 1;
    float speed = 1;
    bool loop = false;
    // The clip that moves the controller's parts while the state plays; none leaves them as they
    // stand.
    std::string clip;
    std::vector<AnimationEventData> events;
    std::vector<AnimatorTransition> transitions;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("trigger", trigger);
        v("length", length);
        v("speed", speed);
        v("loop", loop);
        v("clip", clip);
        v("events", events);
        v("transitions", transitions);
    }
};

// An authored animator controller as data/render.json holds it.
struct AnimatorControllerData {
    // Another controller whose parameters, states and transitions this one plays, over parts of
    // its own: pieces with different children share one set of states.
    std::string base;
    // Empty: the first state.
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Tried before the current state's own transitions, in order.
    std::vector<AnimatorTransition> anyStateTransitions;
    // The clips' part names that the children of the animator's object follow, child by child
    // (one name may serve several children).
    std::vector<std::string> parts;

    template <class V>
    void Fields(V& v) {
        v("base", base);
        v("defaultState", defaultState);
        v("parameters", parameters);
        v("states", states);
        v("anyStateTransitions", anyStateTransitions);
        v("parts", parts);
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
        // Or none; with it, the clip's part that each of the controller's parts follows.
        std::shared_ptr<const AnimationClipAsset> clip;
        std::vector<int> partTracks;
    };

    std::string name;
    std::vector<std::string> parts;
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
// "animatorControllers" and every name there must have a controller; states, parameters,
// transitions, bases and clips (from `clips`, none without them) must refer to what exists, and
// every part a controller names must be one each of its clips moves; errors name the file and
// the JSON path.
Result<RenderContent> LoadRenderContent(const std::filesystem::path& file,
                                        const AssetManifest* assets,
                                        const AnimationClipLibrary* clips = nullptr);

}  // namespace platform
