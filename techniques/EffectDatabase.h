#pragma once

#include <vector>

#include "records/BasePropertyConfiguration.h"

// A race's art configurations for the effects of cast animations, found by the effect id that a
// replayed cast names.
struct EffectDatabase {
    std::vector<BasePropertyConfiguration> database;

    // The first with that id, or none.
    const BasePropertyConfiguration* GetEffect(int id) const {
        for (const auto& effect : database)
            if (effect.id == id) return &effect;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("database", database);
    }
};
