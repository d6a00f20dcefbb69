#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

// One sprite of the asset manifest drawn at its object's transform.
class SpriteRenderer : public Renderer {
public:
    // None draws nothing.
    Sprite sprite;
    // Multiplies the sprite; `a` is its opacity.
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Material material;
};

}  // namespace platform
