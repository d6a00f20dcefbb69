#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

class Tilemap;

// Draws the Tilemap on its object, in its sorting layer and order like any other renderer: each
// filled cell as its tile's image, or a square of the tile's stand-in colour where the tile has
// no image. Cells read as they are at each frame, so an emptied cell is gone from the next one.
class TilemapRenderer : public Renderer {
public:
    // Multiplies every tile; `a` is the opacity.
    Color color = Color::White();

    // The tilemap on the same object, or none.
    const Tilemap* DrawnTilemap() const;
};

}  // namespace platform
