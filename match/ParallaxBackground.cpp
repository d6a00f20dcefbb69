/*
 * Keeps a tiled background layer moving at a share of the camera's speed. Build creates the layer,
 * Configure stores its record and Initialize, which reads that record, must come after it. From
 * then on DoLateUpdate moves the layer by the camera's travel since lastCameraPosition.
 */
#include "match/ParallaxBackground.h"

#include <cmath>

#include "platform/content/SpriteMetrics.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Image pixels a world unit, as sprites are drawn.
constexpr float kPixelsPerUnit = 100;

}  // namespace

void ParallaxBackground::Build(platform::GameObject& root) {
    auto* layer = root.AddComponent<ParallaxBackground>();
    auto* sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite->drawMode = platform::SpriteRenderer::DrawMode::Tiled;
    sprite->SetSortingLayerName("Background");
    layer->backgroundRenderer = sprite;
}

void ParallaxBackground::Configure(const ::BackgroundData& data) {
    data_ = data;
    parallaxEffectMultiplier = data.parallaxEffectMultiplier;
    if (platform::SpriteRenderer* sprite = backgroundRenderer.Get()) {
        sprite->sprite = data.background;
        sprite->sortingOrder = data.order;
        sprite->size = {kDrawnWidth, data.height};
    }
}

void ParallaxBackground::Initialize() {
    platform::Camera* camera = platform::Camera::main();
    cameraTransform = camera ? camera->gameObject : nullptr;
    TakeCameraPosition();
    // A sprite without a known size is drawn one unit square.
    platform::Vector2 pixels;
    // Needs the sprite name that Configure stored. An image 1024 pixels wide gives 1024 / 100 =
    // 10.24 units.
    textureWidth = platform::SpriteMetrics::Get().PixelSize(data_.background.name, pixels)
                       ? pixels.x / kPixelsPerUnit
                       : 1;
}

void ParallaxBackground::TakeCameraPosition() {
    if (const platform::GameObject* camera = cameraTransform.Get())
        lastCameraPosition = camera->transform.Position();
}

void ParallaxBackground::DoLateUpdate() {
    const platform::GameObject* camera = cameraTransform.Get();
    if (!camera) return;
    const platform::Vector3 at = camera->transform.Position();
    platform::Vector3 position = transform->Position();
    // With a factor of 0.5, a camera step of 2 units moves the layer 1 unit.
    position.x += (at.x - lastCameraPosition.x) * parallaxEffectMultiplier.x;
    position.y += (at.y - lastCameraPosition.y) * parallaxEffectMultiplier.y;
    lastCameraPosition = at;
    // At most one jump a frame: with a width of 10.24, the layer at 0 and the camera at 10.5, the
    // layer lands on 10.24 and the gap shrinks to 0.26.
    if (textureWidth > 0 && std::abs(at.x - position.x) >= textureWidth)
        position.x += at.x > position.x ? textureWidth : -textureWidth;
    transform->SetPosition(position);
}
