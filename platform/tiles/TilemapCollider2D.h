#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {

class BoxCollider2D;
class GameObject;
class Tilemap;

// The static collider of the Tilemap on its object. Filled cells are merged into strips: each
// row's runs of filled cells, and a run that repeats exactly in the row above extends the same
// strip, so a wall or a solid block is one box. Each strip is one static box collider on a child
// object with the tilemap object's layer and tag, so contacts and queries report those. A change
// of cells rebuilds only the strips of the rows around it, at once.
class TilemapCollider2D : public Behaviour {
public:
    // Cells [xMin, xMax) x [yMin, yMax).
    struct Strip {
        int xMin = 0;
        int xMax = 0;
        int yMin = 0;
        int yMax = 0;
        bool operator==(const Strip&) const = default;
    };

    // The strips now in the world, ordered by row, then column.
    std::vector<Strip> Strips() const;
    size_t StripCount() const { return entries_.size(); }
    // The box of one strip, for tests; none for an unknown strip.
    BoxCollider2D* ColliderOf(const Strip& strip) const;

    // Builds every strip anew.
    void Rebuild();
    // The tilemap's cells in rows [yMin, yMax) were filled or emptied.
    void OnRowsChanged(int yMin, int yMax);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry {
        Strip strip;
        Handle<BoxCollider2D> collider;
    };
    void RebuildRows(int lo, int hi);
    void Place(const Strip& strip);
    void Release(Entry& entry);
    void ReleaseAll();

    Tilemap* tilemap_ = nullptr;
    bool built_ = false;
    std::vector<Entry> entries_;
    // Strip colliders switched off, for reuse.
    std::vector<Handle<BoxCollider2D>> idle_;
};

}  // namespace platform
