#include "platform/render/AnimatorControllerData.h"

#include <algorithm>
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
    Compiler(std::string source, std::string base) : source_(std::move(source)), base_(base) {}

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
            asset->states.push_back(std::move(state));
            if (!s.trigger.empty()) {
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
        return std::shared_ptr<const AnimatorControllerAsset>(std::move(asset));
    }

private:
    Error Fail(const std::string& at, const std::string& problem) const {
        return DataError(source_, base_ + at, problem);
    }

    Result<AnimatorControllerAsset::Transition> Transition(const AnimatorControllerAsset& asset,
                                                           const AnimatorTransition& t,
                                                           const std::string& at) {
        AnimatorControllerAsset::Transition out;
        out.destination = asset.FindState(t.destination);
        if (out.destination < 0)
            return Fail(at + ".destination",
                        "'" + t.destination + "' names no state of this controller");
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
            if (!Fits(asset.parameters[p].type, c.mode))
                return Fail(cat + ".mode", "mode " + std::to_string(int(c.mode)) +
                                               " does not apply to parameter '" + c.parameter +
                                               "'");
            if (asset.parameters[p].type == AnimatorParameterType::Trigger)
                out.firedByTrigger = true;
            out.conditions.push_back({p, c.mode, c.threshold});
        }
        return out;
    }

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
};

}  // namespace

Result<RenderContent> LoadRenderContent(const std::filesystem::path& file,
                                        const AssetManifest* assets) {
    auto loaded = LoadCheckedFile<RenderFile>(file, assets);
    if (!loaded) return Error{loaded.ErrorMessage()};
    const RenderFile& data = loaded.Value();
    const std::string source = file.string();

    RenderContent content;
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

    for (const auto& [name, controller] : data.animatorControllers) {
        std::string base = "$.animatorControllers." + name;
        if (assets && !assets->Contains(AnimatorController(name)))
            return DataError(source, base,
                             "'" + name + "' names no animator controller of " + assets->source +
                                 " (animatorControllers)");
        auto compiled = Compiler(source, base).Compile(name, controller);
        if (!compiled) return Error{compiled.ErrorMessage()};
        content.animatorControllers.emplace(name, compiled.Value());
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
