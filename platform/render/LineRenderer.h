#pragma once

#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

// A polyline (technique beams), its width and colour running from the first point to the last.
class LineRenderer : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Points in world space, or relative to the object's transform when false.
    bool useWorldSpace = true;
    // Each material is one pass of the line, drawn from the last to the first: the later a
    // material, the wider its pass, so that the first is the core drawn on top. Without
    // materials the line is drawn once.
    std::vector<Material> materials;
    // The tint of each material's pass, by position (white past the list), over the colours
    // from start to end.
    std::vector<Color> materialColors;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // An index outside the points is ignored (logged).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

private:
    std::vector<Vector3> positions_;
};

}  // namespace platform
