/*
 * Maps world points to cells by taking off the grid's origin, dividing by the cell size and
 * rounding down, and maps cells back by multiplying and adding, with one bound guarding the
 * float-to-int casts.
 */
#include "platform/tiles/Grid.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace platform {

namespace {

// A wild negative value also gives plus kFarCell, so the sign is lost.
int Bounded(double v) {
    if (!(v > -kFarCell && v < kFarCell)) return kFarCell;  // also not-a-number
    return static_cast<int>(v);
}

}  // namespace

// Differs from FloorToCell below zero: -0.5 becomes 0 here and -1 there.
Vector3Int TruncateToCell(Vector3 v) {
    return {Bounded(std::trunc(static_cast<double>(v.x))),
            Bounded(std::trunc(static_cast<double>(v.y))),
            Bounded(std::trunc(static_cast<double>(v.z)))};
}

int FloorToCell(float v) {
    return Bounded(std::floor(static_cast<double>(v)));
}

Vector3Int Grid::WorldToCell(Vector3 world) const {
    Vector3 origin = transform->Position();
    auto axis = [](float w, float o, float size) {
        // A zero, negative or not-a-number size has no cells to divide into.
        if (!(size > 0)) return kFarCell;
        return FloorToCell((w - o) / size);
    };
    return {axis(world.x, origin.x, cellSize.x), axis(world.y, origin.y, cellSize.y), 0};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
    Vector3 origin = transform->Position();
    return {origin.x + static_cast<float>(cell.x) * cellSize.x,
            origin.y + static_cast<float>(cell.y) * cellSize.y,
            origin.z + static_cast<float>(cell.z) * cellSize.z};
}

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
    Vector3 corner = CellToWorld(cell);
    return {corner.x + cellSize.x * 0.5f, corner.y + cellSize.y * 0.5f, corner.z};
}

}  // namespace platform
