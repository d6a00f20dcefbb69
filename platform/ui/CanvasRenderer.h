#pragma once

#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"

namespace platform {

// Triangles in a rectangle's own space: canvas units from its pivot, y upwards.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    // Three vertex indices per triangle.
    std::vector<int> triangles;

    void Clear() {
        vertices.clear();
        uv.clear();
        triangles.clear();
    }
};

// Draws a mesh on a canvas in its colour, with a texture when one is set (a sprite; without its
// image file the triangles take the sprite's stand-in tone). Pointers pass through it.
class CanvasRenderer : public Graphic {
public:
    CanvasRenderer() { raycastTarget = false; }

    // Keeps a copy; a mesh whose indices name missing vertices draws nothing.
    void SetMesh(const Mesh& mesh) { mesh_ = mesh; }
    const Mesh& GetMesh() const { return mesh_; }
    void SetMaterial(Material material, Sprite texture) {
        material_ = std::move(material);
        texture_ = std::move(texture);
    }
    const Material& GetMaterial() const { return material_; }
    const Sprite& GetTexture() const { return texture_; }
    // True when every index names a vertex and the count is a multiple of three.
    bool MeshIsDrawable() const;

private:
    Mesh mesh_;
    Material material_;
    Sprite texture_;
};

}  // namespace platform
