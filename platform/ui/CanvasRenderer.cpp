/*
 * Tests triangle indices against the vertex count; a mesh with no triangles counts as not
 * drawable.
 */
#include "platform/ui/CanvasRenderer.h"

namespace platform {

bool CanvasRenderer::MeshIsDrawable() const {
    if (mesh_.triangles.empty() || mesh_.triangles.size() % 3 != 0) return false;
    for (int index : mesh_.triangles)
        if (index < 0 || index >= static_cast<int>(mesh_.vertices.size())) return false;
    return true;
}

}  // namespace platform
