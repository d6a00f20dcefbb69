/*
 * Scans the ranks for an id; the result points into `database`, so changing that vector can
 * invalidate it.
 */
#include "core/EloDatabase.h"

const Elo* EloDatabase::Get(int id) const {
    for (const auto& elo : database)
        if (elo.id == id) return &elo;
    return nullptr;
}
