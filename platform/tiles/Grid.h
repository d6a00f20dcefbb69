#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {

// A cell of a tile grid.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr bool operator==(const Vector3Int&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

// Farther than any grid reaches; coordinates outside it (and not-a-number) land here, so that a
// wild value from outside reads as an empty cell instead of overflowing.
inline constexpr int kFarCell = 1 << 30;

// Truncates each coordinate toward zero, as the server's cells are meant; values beyond the
// grid's reach (or not a number) become kFarCell.
Vector3Int TruncateToCell(Vector3 v);
// Rounds down (toward minus infinity), with the same bound.
int FloorToCell(float v);

// The layout of a tile grid: cells of `cellSize` with the object's position as the corner of
// cell (0, 0). The grid is not turned or scaled.
class Grid : public Behaviour {
public:
    Vector3 cellSize{1, 1, 0};

    // The cell holding the world point (z of the result is 0).
    Vector3Int WorldToCell(Vector3 world) const;
    // The corner of the cell nearest minus infinity, in world space.
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
};

}  // namespace platform
