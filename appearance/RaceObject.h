#pragma once

#include <memory>
#include <vector>

#include "core/GameEnums.h"

class TechniqueSettingsDatabase;

// One alignment a race offers.
struct AlignmentProperty {
    int id = 0;
    Transformation alignment = Transformation::Good;
};

// An authored race: what the fighter parts read of it. The outfit catalogue, melee and effect
// databases join with the appearance records.
struct RaceObject {
    int id = 0;
    std::vector<AlignmentProperty> alignments;
    // The race's technique steps and settings; none when the race has no techniques.
    std::shared_ptr<const TechniqueSettingsDatabase> techniqueData;

    // The alignment with that id, or none.
    const AlignmentProperty* GetAlignment(int alignmentId) const {
        for (const auto& a : alignments)
            if (a.id == alignmentId) return &a;
        return nullptr;
    }
};
