#include "game/EngineContent.h"

#include "platform/physics/Physics2D.h"
#include "platform/render/Rendering.h"

using platform::Error;
using platform::Result;

namespace {

constexpr const char* kRenderFile = "render.json";
constexpr const char* kClipsFile = "animations.json";
constexpr const char* kPhysicsFile = "physics.json";

Result<void> Load(GameContent& content) {
    EngineContent engine;
    auto clips = platform::LoadAnimationClips(content.dataDir / kClipsFile);
    if (!clips) return Error{clips.ErrorMessage()};
    auto render = platform::LoadRenderContent(content.dataDir / kRenderFile, content.assets.get(),
                                              &clips.Value());
    if (!render) return Error{render.ErrorMessage()};
    engine.render = std::move(render.Value());
    auto physics = platform::LoadPhysicsSettings(content.dataDir / kPhysicsFile);
    if (!physics) return Error{physics.ErrorMessage()};
    engine.physics = std::move(physics.Value());
    content.Set(std::move(engine));
    return {};
}

Result<void> Register(const std::shared_ptr<const GameContent>& content) {
    const auto& engine = content->Get<EngineContent>();
    platform::Rendering::Get().SetContent(engine.render);
    return platform::PhysicsWorld2D::Require().Configure(
        engine.physics, (content->dataDir / kPhysicsFile).string());
}

}  // namespace

ContentModule EngineContentModule() {
    return {Load, Register, nullptr};
}
