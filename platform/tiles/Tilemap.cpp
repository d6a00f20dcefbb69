/*
 * Stores a layer as a dense row-by-row array of small numbers, each pointing into a palette of
 * distinct tiles. A write grows the array to reach the cell, turns the tile into its number and
 * stores it. When a cell turns from empty to filled or back, the collider on the object is told
 * which rows changed, after the cells are updated, because it reads them back at once. World and
 * cell conversions go to the grid, or to 1 x 1 cells when there is none.
 */
#include "platform/tiles/Tilemap.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tiles/TilemapCollider2D.h"
#include "platform/tiles/TilemapRenderer.h"

namespace platform {

// Looked up on each call and not cached, so a move to another parent takes effect at once.
const Grid* Tilemap::LayoutGrid() const {
    return gameObject->GetComponentInParent<Grid>();
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    if (const Grid* grid = LayoutGrid()) return grid->WorldToCell(world);
    Vector3 origin = transform->Position();
    return {FloorToCell(world.x - origin.x), FloorToCell(world.y - origin.y), 0};
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    if (const Grid* grid = LayoutGrid()) return grid->CellToWorld(cell);
    Vector3 origin = transform->Position();
    return {origin.x + static_cast<float>(cell.x), origin.y + static_cast<float>(cell.y), origin.z};
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
    Vector3 size = CellSize();
    Vector3 corner = CellToWorld(cell);
    return {corner.x + size.x * 0.5f, corner.y + size.y * 0.5f, corner.z};
}

Vector3 Tilemap::CellSize() const {
    const Grid* grid = LayoutGrid();
    return grid ? grid->cellSize : Vector3{1, 1, 0};
}

const Tile* Tilemap::GetTile(Vector3Int cell) const {
    if (!bounds_.Contains(cell)) return nullptr;
    // The stored number is the palette index plus one, so 1 means palette_[0].
    uint16_t value = cells_[Index(cell.x, cell.y)];
    return value ? &palette_[value - 1] : nullptr;
}

bool Tilemap::Filled(int x, int y) const {
    return bounds_.Contains({x, y, 0}) && cells_[Index(x, y)] != 0;
}

// A linear search, so its cost grows with the number of different tiles. Entries are not removed,
// even by ClearAllTiles, which keeps old numbers and pointers good. A result of 0 means the
// palette is full.
uint16_t Tilemap::Intern(const Tile& tile) {
    for (size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i] == tile) return static_cast<uint16_t>(i + 1);
    if (palette_.size() >= 0xfffe) return 0;
    palette_.push_back(tile);
    return static_cast<uint16_t>(palette_.size());
}

bool Tilemap::Grow(Vector3Int cell) {
    CellBounds grown = bounds_;
    if (cells_.empty()) {
        grown = {cell.x, cell.y, cell.x + 1, cell.y + 1};
    } else {
        grown.xMin = std::min(grown.xMin, cell.x);
        grown.yMin = std::min(grown.yMin, cell.y);
        grown.xMax = std::max(grown.xMax, cell.x + 1);
        grown.yMax = std::max(grown.yMax, cell.y + 1);
    }
    int64_t area = int64_t{grown.Width()} * int64_t{grown.Height()};
    if (area > kMaxCells || cell.x <= -kFarCell || cell.y <= -kFarCell || cell.x >= kFarCell - 1 ||
        cell.y >= kFarCell - 1)
        return false;
    // Row width and corner may both change, so each old cell is moved to a new index. Growing [0,
    // 2) x [0, 1) to take in (-1, 1) gives a width of 3, and old cell (1, 0) goes from index 1 to
    // 2. Index reads the old bounds_, so bounds_ is replaced only after the copy.
    std::vector<uint16_t> cells(static_cast<size_t>(area), 0);
    for (int y = bounds_.yMin; y < bounds_.yMax; ++y)
        for (int x = bounds_.xMin; x < bounds_.xMax; ++x)
            cells[static_cast<size_t>(y - grown.yMin) * static_cast<size_t>(grown.Width()) +
                  static_cast<size_t>(x - grown.xMin)] = cells_[Index(x, y)];
    cells_.swap(cells);
    bounds_ = grown;
    return true;
}

bool Tilemap::SetTile(Vector3Int cell, const Tile& tile) {
    if (cell.z != 0) {
        Log::Warning("tilemap ", gameObject->Name(), ": no layer at z ", cell.z);
        return false;
    }
    if (tile.IsNone()) {
        // Nothing is stored out there, so emptying it succeeds without growing the layer.
        if (!bounds_.Contains(cell)) return true;
        uint16_t& value = cells_[Index(cell.x, cell.y)];
        if (value == 0) return true;
        value = 0;
        --count_;
        Changed(cell.y, cell.y + 1);
        return true;
    }
    if (!bounds_.Contains(cell) && !Grow(cell)) {
        Log::Warning("tilemap ", gameObject->Name(), ": cell (", cell.x, ", ", cell.y,
                     ") is too far out for the layer");
        return false;
    }
    uint16_t id = Intern(tile);
    if (id == 0) {
        Log::Warning("tilemap ", gameObject->Name(), ": too many different tiles");
        return false;
    }
    // Taken after Grow, which swaps in a new array and would leave an earlier reference dangling.
    uint16_t& value = cells_[Index(cell.x, cell.y)];
    if (value == id) return true;
    bool wasEmpty = value == 0;
    value = id;
    if (wasEmpty) {
        ++count_;
        Changed(cell.y, cell.y + 1);
    }
    return true;
}

void Tilemap::ClearAllTiles() {
    if (cells_.empty()) return;
    // The collider needs the old rows to find its strips, and bounds_ is about to be reset.
    CellBounds old = bounds_;
    cells_.clear();
    bounds_ = {};
    count_ = 0;
    Changed(old.yMin, old.yMax);
}

void Tilemap::Changed(int yMin, int yMax) {
    // Only filled or empty matters to the collider; a tile swapped for another keeps its shape.
    if (auto* collider = gameObject->GetComponent<TilemapCollider2D>())
        collider->OnRowsChanged(yMin, yMax);
}

}  // namespace platform

namespace platform {

const Tilemap* TilemapRenderer::DrawnTilemap() const {
    return gameObject->GetComponent<Tilemap>();
}

}  // namespace platform
