#pragma once

#include <string>
#include <vector>

#include "records/FighterEnums.h"
#include "records/ItemEnums.h"
#include "records/TransformationProperty.h"

// A transformation line of a race: one look per level, the position in `data` being the level.
struct TransformationObject {
    int id = 0;
    std::string name;
    ::Transformation type = ::Transformation::None;
    ::Vocation vocation = ::Vocation::None;
    std::vector<TransformationProperty> data;

    int Id() const { return id; }
    const std::vector<TransformationProperty>& Data() const { return data; }
    ::Transformation Type() const { return type; }
    ::Vocation Vocation() const { return vocation; }

    // The look of that level; none for a level the line does not have.
    const TransformationProperty* GetMultipler(int index) const {
        if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
        return &data[static_cast<size_t>(index)];
    }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("type", type);
        v("vocation", vocation);
        v("data", data);
    }
};
