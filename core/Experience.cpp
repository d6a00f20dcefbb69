#include "core/Experience.h"

#include <cstddef>
#include <limits>

const ExperienceProperty* Experience::GetExperience(int targetLevel) const {
    if (experienceTable.empty()) return nullptr;
    // Levels past the end (and below 0, which no caller passes) fall back to the first level.
    if (targetLevel < 0 || targetLevel >= static_cast<int>(experienceTable.size()))
        return &experienceTable.front();
    return &experienceTable[static_cast<std::size_t>(targetLevel)];
}

const ExperienceProperty* Experience::GetNextExperience(int targetLevel) const {
    if (targetLevel == std::numeric_limits<int>::max()) return GetExperience(-1);
    return GetExperience(targetLevel + 1);
}
