#pragma once

#include "fighters/ILateUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/Background.h"

namespace platform {
class SpriteRenderer;
}

// One layer of a map's background: after every frame's updates it follows the camera by its
// factor and, once the camera is a sprite's width away, jumps that width towards it, so that its
// repeated sprite never runs out.
class ParallaxBackground : public platform::Behaviour, public ILateUpdate {
public:
    static constexpr const char* kTemplateName = "Parallax Background";
    // How wide a layer is drawn, in world units.
    static constexpr float kDrawnWidth = 36;

    platform::Vector2 parallaxEffectMultiplier{};
    platform::Handle<platform::SpriteRenderer> backgroundRenderer;
    platform::Handle<platform::GameObject> cameraTransform;
    platform::Vector3 lastCameraPosition{};
    // The sprite's width in world units.
    float textureWidth = 0;

    const ::BackgroundData& BackgroundData() const { return data_; }

    // Sprite, sorting order, factor and drawn size of the layer.
    void Configure(const ::BackgroundData& data);
    // Takes the main camera and its position, and the sprite's width.
    void Initialize();
    // The camera's position becomes the one the next movement is measured from.
    void TakeCameraPosition();
    void DoLateUpdate() override;

    // The layer template: a tiled sprite on the "Background" sorting layer.
    static void Build(platform::GameObject& root);

private:
    ::BackgroundData data_;
};
