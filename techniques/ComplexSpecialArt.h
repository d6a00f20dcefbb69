#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/ColorObject.h"
#include "techniques/BaseSpecialArt.h"
#include "techniques/UserTechniqueData.h"

namespace platform {
class Animator;
class LineRenderer;
class Transform;
}  // namespace platform
struct RendererBlastSettings;
class TechniqueComponent;

// The art of a beam: a piece at its origin, one at its head, and a line between them that hurts
// the fighters it crosses (each frame it is cast against `mask`, and a fighter's own hit
// detection it meets decides what that costs).
class ComplexSpecialArt : public BaseSpecialArt {
public:
    // The line's order in its sorting layer.
    static constexpr int kLineOrder = 7;

    // Layers the line looks for fighters on.
    uint32_t mask = 0;
    TechniqueComponent* components = nullptr;
    platform::SpriteRenderer* headSpriteRenderer = nullptr;
    platform::LineRenderer* lineRenderer = nullptr;
    // Where the head piece hangs.
    platform::Transform* headTransform = nullptr;
    UserTechniqueData userTechniqueData;
    platform::Animator* baseAnimator = nullptr;
    platform::Animator* headAnimator = nullptr;
    platform::Handle<OutfitComponent> baseComponent;
    platform::Handle<OutfitComponent> headComponent;
    std::vector<::ColorObject> colorObject;
    // The origin is turned away from 0.
    bool rotated = false;

    void Configure(const TechniqueSettings& settings, const UserTechniqueData& record, int layer,
                   int colorIndex) override;
    void Dispose() override;
    // A guard cut the beam: it stops and its head jumps to `target`.
    void OverridePosition(platform::Vector2 target);
    // The line starts at the origin again (the beam follows its fighter); the argument is not
    // used.
    void OnMoveOrigin(platform::Vector2 position);
    // Each frame of the beam's flight: the line's cast for fighters, then its end at `position`.
    void OnMovement(platform::Vector2 position);
    // The materials of the beam's line, in order.
    static std::vector<platform::Material> GetMaterialData(const RendererBlastSettings& settings);

private:
    bool registered_ = false;
    bool followsOwner_ = false;
};
