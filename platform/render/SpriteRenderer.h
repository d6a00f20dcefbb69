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

    // Simple draws the sprite once at its own size; Tiled repeats it at its own size over `size`
    // (world units, before the object's scale), from the rectangle's left and bottom edges.
    enum class DrawMode { Simple, Tiled };
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1, 1};
};

}  // namespace platform
