#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/tiles/Grid.h"

namespace platform {

// The cells of a tilemap that hold tiles lie in [xMin, xMax) x [yMin, yMax).
struct CellBounds {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;

    int Width() const { return xMax - xMin; }
    int Height() const { return yMax - yMin; }
    bool Contains(Vector3Int c) const {
        return c.z == 0 && c.x >= xMin && c.x < xMax && c.y >= yMin && c.y < yMax;
    }
};

// One layer of tiles on a Grid (the nearest one on the object or above). Cells are 2D (z = 0);
// a cell of any other z, or outside the filled area, is empty. A TilemapCollider2D on the same
// object follows every change.
class Tilemap : public Behaviour {
public:
    // No layer grows past this many cells: a write that would is refused and logged.
    static constexpr int64_t kMaxCells = int64_t{1} << 24;

    // The grid it lies on; none without one (then the object's position is the corner of cell
    // (0, 0) and cells are 1 x 1).
    const Grid* LayoutGrid() const;
    Vector3Int WorldToCell(Vector3 world) const;
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    Vector3 CellSize() const;

    // The tile in the cell, or none. The pointer stays valid as long as the tilemap.
    const Tile* GetTile(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const { return GetTile(cell) != nullptr; }
    // Puts the tile in the cell; a none tile empties it. False (and logged) for a cell of another
    // z or one that would grow the layer past kMaxCells.
    bool SetTile(Vector3Int cell, const Tile& tile);
    void DeleteTile(Vector3Int cell) { SetTile(cell, Tile{}); }
    void ClearAllTiles();

    // The area the layer keeps cells for (every tile is inside; it may hold empty cells).
    const CellBounds& Bounds() const { return bounds_; }
    // Cells that hold a tile.
    size_t TileCount() const { return count_; }
    // Filled or not, cell by cell in a row; for the collider.
    bool Filled(int x, int y) const;
    // The cell's tile as a small number, 0 when empty: the same number for the same tile, from 1
    // to TileKinds(); for drawing, which batches cells by tile.
    int TileKindAt(int x, int y) const {
        return bounds_.Contains({x, y, 0}) ? cells_[Index(x, y)] : 0;
    }
    int TileKinds() const { return static_cast<int>(palette_.size()); }
    // The tile of a number TileKindAt gives.
    const Tile& TileOfKind(int kind) const { return palette_[static_cast<size_t>(kind - 1)]; }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y - bounds_.yMin) * static_cast<size_t>(bounds_.Width()) +
               static_cast<size_t>(x - bounds_.xMin);
    }
    bool Grow(Vector3Int cell);
    uint16_t Intern(const Tile& tile);
    void Changed(int yMin, int yMax);

    CellBounds bounds_;
    // Index into palette_ + 1; 0 is empty.
    std::vector<uint16_t> cells_;
    // The distinct tiles placed; a deque keeps the pointers GetTile hands out.
    std::deque<Tile> palette_;
    size_t count_ = 0;
};

}  // namespace platform
