/*
 * Keeps a set of box colliders in step with the filled cells of a tilemap. Enabling builds all
 * rows; later cell changes come in through OnRowsChanged and redo only a band of rows. RebuildRows
 * takes the band's strips out, works out new ones from the cells, puts back those that came out
 * the same and places or releases the rest. Released boxes are switched off and wait in idle_ for
 * Place to use again.
 */
#include "platform/tiles/TilemapCollider2D.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/tiles/Tilemap.h"

namespace platform {

// Sorts a copy, since removals and additions leave entries_ in no particular order.
std::vector<TilemapCollider2D::Strip> TilemapCollider2D::Strips() const {
    std::vector<Strip> strips;
    strips.reserve(entries_.size());
    for (const Entry& e : entries_) strips.push_back(e.strip);
    std::sort(strips.begin(), strips.end(), [](const Strip& a, const Strip& b) {
        return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    return strips;
}

BoxCollider2D* TilemapCollider2D::ColliderOf(const Strip& strip) const {
    for (const Entry& e : entries_)
        if (e.strip == strip) return e.collider.Get();
    return nullptr;
}

void TilemapCollider2D::OnEnable() {
    Rebuild();
}

void TilemapCollider2D::OnDisable() {
    ReleaseAll();
    // Changes are ignored from here on; OnEnable reads the cells afresh and so catches up.
    built_ = false;
}

void TilemapCollider2D::Rebuild() {
    tilemap_ = gameObject->GetComponent<Tilemap>();
    // Comes before the build so that the old boxes are already idle and can be reused.
    ReleaseAll();
    built_ = tilemap_ != nullptr;
    if (!built_) return;
    RebuildRows(tilemap_->Bounds().yMin, tilemap_->Bounds().yMax);
}

void TilemapCollider2D::OnRowsChanged(int yMin, int yMax) {
    if (!built_ || !IsActiveAndEnabled()) return;
    // A run of a neighbouring row may now continue, or stop continuing, a strip of these rows.
    RebuildRows(yMin - 1, yMax + 1);
}

// Example: a strip covers rows 0 to 4 and the cell in row 2 is emptied. The band arrives as [1, 4)
// and widens to [0, 5). The strip comes out, and the new build gives [0, 2) and [3, 5).
void TilemapCollider2D::RebuildRows(int lo, int hi) {
    // Every strip that reaches into the band goes, and the band widens to the rows it covered,
    // until no strip crosses the band's edges: then rebuilding the band alone gives the strips a
    // build from scratch would.
    for (bool widened = true; widened;) {
        widened = false;
        for (const Entry& e : entries_) {
            if (e.strip.yMin >= hi || e.strip.yMax <= lo) continue;
            if (e.strip.yMin < lo) lo = e.strip.yMin, widened = true;
            if (e.strip.yMax > hi) hi = e.strip.yMax, widened = true;
        }
    }
    // The band's strips come out; those the new build repeats stay as they are, so a change
    // remakes only the boxes it alters.
    std::vector<Entry> old;
    // Runs backwards because a removed entry is replaced by the last one, which has then already
    // been checked.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].strip.yMin >= hi || entries_[i].strip.yMax <= lo) continue;
        old.push_back(std::move(entries_[i]));
        entries_[i] = std::move(entries_.back());
        entries_.pop_back();
    }
    auto before = [](const Strip& a, const Strip& b) {
        return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin;
    };
    // The order lets the search below find a repeated strip. Strips do not overlap, so row and
    // column of the first cell tell them apart.
    std::sort(old.begin(), old.end(),
              [&](const Entry& a, const Entry& b) { return before(a.strip, b.strip); });
    std::vector<bool> kept(old.size(), false);

    std::vector<Strip> fresh;
    const CellBounds& bounds = tilemap_->Bounds();
    // Clipped only after the old strips are out: once the tilemap is cleared its bounds are empty,
    // yet the strips of its former rows must still go.
    lo = std::max(lo, bounds.yMin);
    hi = std::min(hi, bounds.yMax);
    std::vector<Strip> open, next;
    for (int y = lo; y < hi; ++y) {
        next.clear();
        size_t o = 0;  // open strips are in column order, like the runs
        for (int x = bounds.xMin; x < bounds.xMax;) {
            if (!tilemap_->Filled(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < bounds.xMax && tilemap_->Filled(x, y)) ++x;
            while (o < open.size() && open[o].xMin < start) fresh.push_back(open[o++]);
            // Both edges must match. A run [2, 4) above an open strip [2, 5) starts a new strip,
            // and the open one is closed by the next run or at the end of the row.
            if (o < open.size() && open[o].xMin == start && open[o].xMax == x) {
                Strip grown = open[o++];
                grown.yMax = y + 1;
                next.push_back(grown);
            } else {
                next.push_back({start, x, y, y + 1});
            }
        }
        while (o < open.size()) fresh.push_back(open[o++]);
        open.swap(next);
    }
    fresh.insert(fresh.end(), open.begin(), open.end());

    for (const Strip& strip : fresh) {
        auto at =
            std::lower_bound(old.begin(), old.end(), strip,
                             [&](const Entry& e, const Strip& s) { return before(e.strip, s); });
        size_t i = static_cast<size_t>(at - old.begin());
        // An entry whose handle is empty is not kept, so its strip gets a new box.
        if (at != old.end() && at->strip == strip && at->collider) {
            kept[i] = true;
            entries_.push_back(std::move(*at));
        } else {
            Place(strip);
        }
    }
    // Runs after placing, so a box given up here is reused by a later change at the earliest.
    for (size_t i = 0; i < old.size(); ++i)
        if (!kept[i]) Release(old[i]);
}

void TilemapCollider2D::Place(const Strip& strip) {
    BoxCollider2D* box = nullptr;
    // Handles whose box is gone are dropped until a live one turns up.
    while (!idle_.empty() && !box) {
        box = idle_.back().Get();
        idle_.pop_back();
    }
    if (!box) {
        GameObject* object = GameObject::Create("Strip", transform);
        // The object stays inactive until its box is disabled, so the box does not take effect
        // before it has its size and place.
        object->SetActive(false);
        box = object->AddComponent<BoxCollider2D>();
        box->SetEnabled(false);
        object->SetActive(true);
    }
    GameObject* object = box->gameObject;
    // Set for reused boxes too, as the tilemap object's layer or tag may have changed since.
    object->SetLayer(gameObject->Layer());
    object->SetTag(gameObject->Tag());
    Vector3 size = tilemap_->CellSize();
    Vector3 corner = tilemap_->CellToWorld({strip.xMin, strip.yMin, 0});
    float w = static_cast<float>(strip.xMax - strip.xMin) * size.x;
    float h = static_cast<float>(strip.yMax - strip.yMin) * size.y;
    // The position is the box's centre. With 1 x 1 cells and the origin at 0, columns [2, 5) and
    // rows [0, 2) give size 3 x 2 centred on (3.5, 1).
    object->transform.SetPosition({corner.x + w * 0.5f, corner.y + h * 0.5f, corner.z});
    box->SetSize({w, h});
    box->SetEnabled(true);
    entries_.push_back({strip, Handle<BoxCollider2D>(box)});
}

void TilemapCollider2D::Release(Entry& entry) {
    if (BoxCollider2D* box = entry.collider.Get()) {
        box->SetEnabled(false);
        idle_.emplace_back(box);
    }
}

void TilemapCollider2D::ReleaseAll() {
    for (Entry& e : entries_) Release(e);
    entries_.clear();
}

}  // namespace platform
