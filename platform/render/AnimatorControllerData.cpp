/*
 * Loads animation clips and render content from data files, checks them and resolves the names in
 * them to indices and pointers for use at run time. Clips are loaded first, because
 * LoadRenderContent takes the finished library and Compiler looks up each state's clip in it.
 * Compiler builds a controller from its own states or from a copy of a base already built, and
 * both ways end by matching the controller's parts to clip tracks. The first problem found stops
 * the load and is returned as an error.
 */
#include "platform/render/AnimatorControllerData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/content/DataCheck.h"
#include "platform/content/Json.h"

namespace platform {

int AnimatorControllerAsset::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerAsset::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimationClipAsset::FindPart(std::string_view partName) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == partName) return static_cast<int>(i);
    return -1;
}

// Gives one part's pose at a time in seconds, blended linearly between the keys on either side; no
// keys or a part out of range gives a default pose. Past the last key, a looping clip blends back
// to its first key, placed at length: with keys at 0 and 0.6 and length 1, time 0.8 lies halfway
// between the last key and the first. Without looping the last pose is held.
AnimationPartPose AnimationClipAsset::Sample(int part, float time, float length, bool loop) const {
    if (frames.empty() || part < 0 || part >= static_cast<int>(parts.size())) return {};
    float t = time;
    if (loop && length > 0) {
        t = std::fmod(time, length);
        if (t < 0) t += length;
    }
    size_t k = 0;
    while (k + 1 < frames.size() && frames[k + 1].time <= t) ++k;
    const Key& from = frames[k];
    const Key* to = nullptr;
    float toTime = 0;
    if (k + 1 < frames.size()) {
        to = &frames[k + 1];
        toTime = to->time;
    } else if (loop && length > from.time) {
        to = &frames.front();
        toTime = length;
    }
    const AnimationPartPose& a = from.poses[part];
    if (!to) return a;
    const AnimationPartPose& b = to->poses[part];
    // The loader keeps key times strictly rising, and the wrap to the first key is used only when
    // length lies past the last key, so the divisor is above 0.
    float u = std::clamp((t - from.time) / (toTime - from.time), 0.f, 1.f);
    // Rotation is blended as a plain number, not the short way round: from 350 to 10 it passes 180
    // halfway.
    return {a.offset + (b.offset - a.offset) * u, a.rotation + (b.rotation - a.rotation) * u};
}

namespace {

struct ClipsFile {
    std::map<std::string, AnimationClipData> clips;

    template <class V>
    void Fields(V& v) {
        v("clips", clips);
    }
};

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// Builds every clip or returns the first problem. The checks establish what Sample relies on: at
// least one key, the first at time 0, times strictly rising, and the same parts in every key.
Result<AnimationClipLibrary> LoadAnimationClips(const std::filesystem::path& file) {
    auto loaded = LoadCheckedFile<ClipsFile>(file, nullptr);
    if (!loaded) return Error{loaded.ErrorMessage()};
    const std::string source = file.string();
    AnimationClipLibrary library;
    for (const auto& [name, data] : loaded.Value().clips) {
        const std::string base = "$.clips." + name;
        if (name.empty()) return DataError(source, base, "a clip needs a name");
        if (data.frames.empty()) return DataError(source, base + ".frames", "a clip needs a key");
        auto clip = std::make_shared<AnimationClipAsset>();
        clip->name = name;
        // The first key settles which parts the clip moves and in what order; that position is the
        // track index which FindPart returns and Sample takes.
        for (const auto& [part, pose] : data.frames.front().parts) clip->parts.push_back(part);
        if (clip->parts.empty())
            return DataError(source, base + ".frames[0].parts", "a key moves at least one part");
        for (size_t f = 0; f < data.frames.size(); ++f) {
            const auto& frame = data.frames[f];
            const std::string at = base + ".frames[" + std::to_string(f) + "]";
            if (f == 0 && frame.time != 0)
                return DataError(source, at + ".time", "the first key is at time 0");
            // The comparison is negated so that equal times fail along with falling ones. Sample's
            // search stops at the first key later than its time, so a key out of order would hide
            // those behind it.
            if (!Finite(frame.time) || (f > 0 && !(frame.time > data.frames[f - 1].time)))
                return DataError(source, at + ".time",
                                 "keys come in rising order of time (seconds from the start)");
            AnimationClipAsset::Key key;
            key.time = frame.time;
            // Poses are stored in the order of clip->parts, so one index finds the same part in
            // every key. This loop catches parts a key lacks, the next one extra parts: if the
            // first key moves a and b, a key with only a fails here and one with a, b and c fails
            // there.
            for (const auto& part : clip->parts) {
                auto it = frame.parts.find(part);
                if (it == frame.parts.end())
                    return DataError(source, at + ".parts",
                                     "lacks '" + part + "', which the first key moves");
                const AnimationPartPose& pose = it->second;
                if (!Finite(pose.offset.x) || !Finite(pose.offset.y) || !Finite(pose.rotation))
                    return DataError(source, at + ".parts." + part, "must be finite numbers");
                key.poses.push_back(pose);
            }
            for (const auto& [part, pose] : frame.parts)
                if (clip->FindPart(part) < 0)
                    return DataError(source, at + ".parts." + part,
                                     "the first key does not move '" + part +
                                         "': every key moves the same parts");
            clip->frames.push_back(std::move(key));
        }
        library.emplace(name, std::move(clip));
    }
    return library;
}

namespace {

struct RenderFile {
    std::vector<std::string> sortingLayers;
    std::map<std::string, AnimatorControllerData> animatorControllers;

    template <class V>
    void Fields(V& v) {
        v("sortingLayers", sortingLayers);
        v("animatorControllers", animatorControllers);
    }
};

// Turns one authored controller into its resolved form; the first problem is returned.
class Compiler {
public:
    Compiler(std::string source, std::string base, const AnimationClipLibrary* clips)
        : source_(std::move(source)), base_(base), clips_(clips) {}

    // The order of the steps matters. Parameters and states are entered before any transition is
    // resolved, so a transition may lead to a state listed further down or use a trigger that a
    // state's shorthand adds. Parts are bound last, once each state has its clip. Entries are only
    // appended, so indices handed out earlier stay right.
    Result<std::shared_ptr<const AnimatorControllerAsset>> Compile(
        const std::string& name, const AnimatorControllerData& d) {
        auto asset = std::make_shared<AnimatorControllerAsset>();
        asset->name = name;
        if (d.states.empty()) return Fail(".states", "a controller needs at least one state");

        for (size_t i = 0; i < d.parameters.size(); ++i) {
            const auto& p = d.parameters[i];
            std::string at = ".parameters[" + std::to_string(i) + "].name";
            if (p.name.empty()) return Fail(at, "a parameter needs a name");
            if (asset->FindParameter(p.name) >= 0)
                return Fail(at, "duplicate parameter '" + p.name + "'");
            asset->parameters.push_back(p);
        }
        for (size_t i = 0; i < d.states.size(); ++i) {
            const auto& s = d.states[i];
            std::string at = ".states[" + std::to_string(i) + "]";
            if (s.name.empty()) return Fail(at + ".name", "a state needs a name");
            if (asset->FindState(s.name) >= 0)
                return Fail(at + ".name", "duplicate state '" + s.name + "'");
            // Negated so that NaN fails too; the animator divides by the length.
            if (!(s.length > 0))
                return Fail(at + ".length", "must be a positive number of seconds");
            if (!(s.speed >= 0)) return Fail(at + ".speed", "must not be negative");
            for (size_t e = 0; e < s.events.size(); ++e)
                if (!(s.events[e].time >= 0 && s.events[e].time <= 1))
                    return Fail(at + ".events[" + std::to_string(e) + "].time",
                                "must lie between 0 and 1 (normalised time)");
            AnimatorControllerAsset::State state;
            state.name = s.name;
            state.length = s.length;
            state.speed = s.speed;
            state.loop = s.loop;
            state.events = s.events;
            if (!s.clip.empty()) {
                auto it = clips_ ? clips_->find(s.clip) : AnimationClipLibrary::const_iterator{};
                if (!clips_ || it == clips_->end())
                    return Fail(at + ".clip", "'" + s.clip + "' names no animation clip" +
                                                  (clips_ ? "" : " (no clips are loaded)"));
                // A key exactly at the length is allowed. With a length of 0.5, a key at 0.6 is
                // refused, since the state's time wraps or stops before reaching it.
                if (it->second->frames.back().time > s.length)
                    return Fail(at + ".clip", "clip '" + s.clip + "' has keys past the state's " +
                                                  "length of " + FormatSeconds(s.length) + " s");
                state.clip = it->second;
            }
            asset->states.push_back(std::move(state));
            if (!s.trigger.empty()) {
                // A state's trigger need not be declared: an unknown name is added as a Trigger
                // parameter, and a declared Trigger is shared. Two states may name the same
                // trigger; their shorthand transitions then rank equal, and of the two
                // Animator::Update takes the state listed first.
                int p = asset->FindParameter(s.trigger);
                if (p < 0) {
                    asset->parameters.push_back({s.trigger, AnimatorParameterType::Trigger});
                } else if (asset->parameters[p].type != AnimatorParameterType::Trigger) {
                    return Fail(at + ".trigger",
                                "'" + s.trigger + "' is a parameter of another type");
                }
            }
        }
        // The shorthand triggers come first, in state order, then the authored ones.
        for (size_t i = 0; i < d.states.size(); ++i) {
            if (d.states[i].trigger.empty()) continue;
            AnimatorControllerAsset::Transition t;
            t.destination = static_cast<int>(i);
            t.conditions.push_back({asset->FindParameter(d.states[i].trigger)});
            t.firedByTrigger = true;
            asset->anyStateTransitions.push_back(std::move(t));
        }
        for (size_t i = 0; i < d.anyStateTransitions.size(); ++i) {
            auto t = Transition(*asset, d.anyStateTransitions[i],
                                ".anyStateTransitions[" + std::to_string(i) + "]");
            if (!t) return Error{t.ErrorMessage()};
            asset->anyStateTransitions.push_back(t.Value());
        }
        for (size_t i = 0; i < d.states.size(); ++i) {
            for (size_t j = 0; j < d.states[i].transitions.size(); ++j) {
                auto t = Transition(
                    *asset, d.states[i].transitions[j],
                    ".states[" + std::to_string(i) + "].transitions[" + std::to_string(j) + "]");
                if (!t) return Error{t.ErrorMessage()};
                asset->states[i].transitions.push_back(t.Value());
            }
        }
        if (d.defaultState.empty()) {
            asset->defaultState = 0;
        } else {
            asset->defaultState = asset->FindState(d.defaultState);
            if (asset->defaultState < 0)
                return Fail(".defaultState",
                            "'" + d.defaultState + "' names no state of this controller");
        }
        auto bound = BindParts(*asset, d.parts);
        if (!bound) return Error{bound.ErrorMessage()};
        return std::shared_ptr<const AnimatorControllerAsset>(std::move(asset));
    }

    // A controller that plays its base's states over parts of its own.
    Result<std::shared_ptr<const AnimatorControllerAsset>> Derive(
        const std::string& name, const AnimatorControllerData& d,
        const AnimatorControllerAsset& base) {
        if (!d.states.empty() || !d.parameters.empty() || !d.anyStateTransitions.empty() ||
            !d.defaultState.empty())
            return Fail(".base",
                        "a controller with a base plays the base's states and "
                        "parameters; it declares none of its own");
        // The copy brings the base's transitions and parameters along. Their indices stay valid
        // because no state or parameter is added or removed; only the name, the parts and the
        // track tables change.
        auto asset = std::make_shared<AnimatorControllerAsset>(base);
        asset->name = name;
        auto bound = BindParts(*asset, d.parts);
        if (!bound) return Error{bound.ErrorMessage()};
        return std::shared_ptr<const AnimatorControllerAsset>(std::move(asset));
    }

private:
    // std::to_string writes six decimals, so 1.500000 is cut to 1.5 and 2.000000 to 2. Stopping at
    // the point keeps the zeros of a number such as 100.
    static std::string FormatSeconds(float seconds) {
        std::string text = std::to_string(seconds);
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    // Every part must be one that each clip of the controller moves: a misspelt part would
    // stand still without a word.
    Result<void> BindParts(AnimatorControllerAsset& asset, const std::vector<std::string>& parts) {
        asset.parts = parts;
        bool anyClip = false;
        for (auto& state : asset.states) {
            // Derive passes a copy of the base, whose tracks belong to the base's parts; they have
            // to go before the new ones are added.
            state.partTracks.clear();
            if (!state.clip) continue;
            anyClip = true;
            for (size_t i = 0; i < parts.size(); ++i) {
                // partTracks runs parallel to parts. If the clip's parts are arm, head and leg,
                // and the controller lists leg then arm, the tracks become 2 and 0, and child 0
                // follows the leg.
                int track = state.clip->FindPart(parts[i]);
                if (track < 0)
                    return Fail(".parts[" + std::to_string(i) + "]",
                                "'" + parts[i] + "' is not a part that clip '" + state.clip->name +
                                    "' (state '" + state.name + "') moves");
                state.partTracks.push_back(track);
            }
        }
        // Without parts the loop above has nothing to check and no child would move. A controller
        // whose states have no clips may leave its parts out.
        if (anyClip && parts.empty())
            return Fail(".parts", "its states play clips: name the part each child follows");
        return {};
    }

    Error Fail(const std::string& at, const std::string& problem) const {
        return DataError(source_, base_ + at, problem);
    }

    // Resolves one authored transition against the states and parameters already entered.
    // Animator::Holds and Animator::Enter use the resulting indices without a check, so an unknown
    // name has to fail here.
    Result<AnimatorControllerAsset::Transition> Transition(const AnimatorControllerAsset& asset,
                                                           const AnimatorTransition& t,
                                                           const std::string& at) {
        AnimatorControllerAsset::Transition out;
        out.destination = asset.FindState(t.destination);
        if (out.destination < 0)
            return Fail(at + ".destination",
                        "'" + t.destination + "' names no state of this controller");
        // With neither, Animator::Holds would find nothing to refuse and the transition would be
        // free to fire on every frame.
        if (t.conditions.empty() && !t.hasExitTime)
            return Fail(at, "a transition needs a condition or an exit time");
        if (t.hasExitTime && !(t.exitTime >= 0))
            return Fail(at + ".exitTime", "must not be negative");
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        for (size_t i = 0; i < t.conditions.size(); ++i) {
            const auto& c = t.conditions[i];
            std::string cat = at + ".conditions[" + std::to_string(i) + "]";
            int p = asset.FindParameter(c.parameter);
            if (p < 0)
                return Fail(cat + ".parameter",
                            "'" + c.parameter + "' names no parameter of this controller");
            // Holds picks the field to read mostly by the mode, so a mode of the wrong type would
            // test a field that the setters do not write for this parameter.
            if (!Fits(asset.parameters[p].type, c.mode))
                return Fail(cat + ".mode", "mode " + std::to_string(int(c.mode)) +
                                               " does not apply to parameter '" + c.parameter +
                                               "'");
            // One Trigger among the conditions is enough. Animator::Update lets an any-state
            // transition re-enter the playing state only with this flag.
            if (asset.parameters[p].type == AnimatorParameterType::Trigger)
                out.firedByTrigger = true;
            out.conditions.push_back({p, c.mode, c.threshold});
        }
        return out;
    }

    // Says which modes Holds can answer for each type. Equals and NotEqual read the integer field
    // there, so they fit Int and not Float.
    static bool Fits(AnimatorParameterType type, AnimatorConditionMode mode) {
        using M = AnimatorConditionMode;
        switch (type) {
            case AnimatorParameterType::Trigger:
                return mode == M::If;
            case AnimatorParameterType::Bool:
                return mode == M::If || mode == M::IfNot;
            case AnimatorParameterType::Int:
                return mode != M::If && mode != M::IfNot;
            case AnimatorParameterType::Float:
                return mode == M::Greater || mode == M::Less;
        }
        return false;
    }

    std::string source_;
    std::string base_;
    // Not owned. Null when no clips were given, and then a state that names a clip is an error.
    const AnimationClipLibrary* clips_;
};

}  // namespace

// Both assets and clips may be null. With a manifest, the file's controllers and the listed ones
// have to be the same set: an unlisted controller fails inside the loop and a missing one fails
// after it.
Result<RenderContent> LoadRenderContent(const std::filesystem::path& file,
                                        const AssetManifest* assets,
                                        const AnimationClipLibrary* clips) {
    auto loaded = LoadCheckedFile<RenderFile>(file, assets);
    if (!loaded) return Error{loaded.ErrorMessage()};
    const RenderFile& data = loaded.Value();
    const std::string source = file.string();

    RenderContent content;
    // An absent or empty list leaves content.sortingLayers as RenderContent sets it up.
    if (!data.sortingLayers.empty()) {
        std::set<std::string> seen;
        for (size_t i = 0; i < data.sortingLayers.size(); ++i)
            if (!seen.insert(data.sortingLayers[i]).second)
                return DataError(source, "$.sortingLayers[" + std::to_string(i) + "]",
                                 "duplicate sorting layer '" + data.sortingLayers[i] + "'");
        if (!seen.count("Default"))
            return DataError(source, "$.sortingLayers", "lacks the layer \"Default\"");
        content.sortingLayers = data.sortingLayers;
    }

    // Controllers of their own first, then those that play another's states.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [name, controller] : data.animatorControllers) {
            // Pass 0 takes the controllers without a base, pass 1 those with one. The map's name
            // order alone would not do: a controller a with base b is visited before b, and Derive
            // needs b already built.
            if (controller.base.empty() != (pass == 0)) continue;
            std::string base = "$.animatorControllers." + name;
            if (assets && !assets->Contains(AnimatorController(name)))
                return DataError(source, base,
                                 "'" + name + "' names no animator controller of " +
                                     assets->source + " (animatorControllers)");
            Compiler compiler(source, base, clips);
            Result<std::shared_ptr<const AnimatorControllerAsset>> compiled = Error{"not compiled"};
            if (pass == 0) {
                compiled = compiler.Compile(name, controller);
            } else {
                auto found = content.animatorControllers.find(controller.base);
                if (found == content.animatorControllers.end())
                    return DataError(source, base + ".base",
                                     "'" + controller.base +
                                         "' names no controller of this file that has states of "
                                         "its own");
                compiled = compiler.Derive(name, controller, *found->second);
            }
            if (!compiled) return Error{compiled.ErrorMessage()};
            content.animatorControllers.emplace(name, compiled.Value());
        }
    }
    if (assets) {
        for (const auto& name : assets->animatorControllers)
            if (!content.animatorControllers.count(name))
                return DataError(source, "$.animatorControllers",
                                 "lacks '" + name + "', which " + assets->source + " lists");
    }
    return content;
}

}  // namespace platform
