#pragma once

#include <string_view>
#include <vector>

#include "records/ComboProperty.h"

// A race's melee steps in order.
struct ComboDatabase {
    std::vector<ComboProperty> database;

    // The first step with that animation name (exact, case-sensitive), or none.
    const ComboProperty* GetProperty(std::string_view hash) const {
        for (const auto& step : database)
            if (step.animationHash == hash) return &step;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("database", database);
    }
};
