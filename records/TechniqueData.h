#pragma once

#include <vector>

// The colours a transformation level gives one equipped technique: palette ids, one per colour
// slot.
struct TechniqueData {
    std::vector<int> techniqueColor;
};
