/*
 * Loads the drawing and physics settings as one content part and later hands them to the running
 * engine. Load reads clips, render content and physics in turn, and stores the part only after all
 * of them and the layer check have succeeded, so a failure leaves no partial entry. Register reads
 * that part back and therefore needs a completed Load.
 */
#include "game/EngineContent.h"

#include <algorithm>
#include <string>

#include "platform/content/Json.h"
#include "platform/content/ShownText.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Rendering.h"
#include "records/PhysicsLayer.h"

using platform::Error;
using platform::Result;

namespace {

constexpr const char* kRenderFile = "render.json";
constexpr const char* kClipsFile = "animations.json";
constexpr const char* kPhysicsFile = "physics.json";

// The game names its layers in code; the file must give each of them its number, and name no other.
Result<void> CheckLayers(const platform::PhysicsSettings2D& physics, const std::string& file) {
    const auto& named = physics.layers;
    // First direction: each layer the code knows must be in the file with the same number, because
    // masks built from the code's numbers would otherwise select different layers.
    for (const LayerEntry& entry : kLayers) {
        auto found = std::find_if(named.begin(), named.end(), [&](const platform::NamedLayer& l) {
            return l.name == entry.name;
        });
        const std::string number = std::to_string(LayerNumber(entry.layer));
        if (found == named.end())
            return platform::DataError(file, "$.layers",
                                       "names no layer '" + std::string(entry.name) +
                                           "' (the game's layer " + number + ")");
        if (found->number != LayerNumber(entry.layer))
            return platform::DataError(
                file, "$.layers[" + std::to_string(found - named.begin()) + "].number",
                "'" + std::string(entry.name) + "' is the game's layer " + number + ", not " +
                    std::to_string(found->number));
    }
    // Second direction: a name that the code does not know, such as a misspelled extra entry, is
    // refused instead of being ignored.
    for (size_t i = 0; i < named.size(); ++i)
        if (!LayerNamed(named[i].name))
            return platform::DataError(
                file, "$.layers[" + std::to_string(i) + "].name",
                "'" + platform::ShownText(named[i].name) + "' is no layer of the game");
    return {};
}

Result<void> Load(GameContent& content) {
    EngineContent engine;
    // Clips come first because the render loader is given them along with the asset manifest.
    auto clips = platform::LoadAnimationClips(content.dataDir / kClipsFile);
    if (!clips) return Error{clips.ErrorMessage()};
    auto render = platform::LoadRenderContent(content.dataDir / kRenderFile, content.assets.get(),
                                              &clips.Value());
    if (!render) return Error{render.ErrorMessage()};
    engine.render = std::move(render.Value());
    auto physics = platform::LoadPhysicsSettings(content.dataDir / kPhysicsFile);
    if (!physics) return Error{physics.ErrorMessage()};
    // Checked before the settings are moved into the part, while the result still holds them.
    if (auto layers = CheckLayers(physics.Value(), (content.dataDir / kPhysicsFile).string());
        !layers)
        return layers;
    engine.physics = std::move(physics.Value());
    content.Set(std::move(engine));
    return {};
}

Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    const auto& engine = content->Get<EngineContent>();
    platform::Rendering::Get().SetContent(engine.render);
    // The outcome of the physics configuration is the outcome of the whole step, so a refusal
    // there stops the registration of the later modules.
    return platform::PhysicsWorld2D::Require().Configure(
        engine.physics, (content->dataDir / kPhysicsFile).string());
}

}  // namespace

ContentModule EngineContentModule() {
    // The null entry means that this module has no check of its own; the layer names were already
    // compared during the load.
    return {Load, Register, nullptr};
}
