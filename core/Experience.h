#pragma once

#include <vector>

// One level of the experience table.
struct ExperienceProperty {
    // The experience at which the level starts.
    int experience = 0;
    int experienceToNextLevel = 0;

    template <class V>
    void Fields(V& v) {
        v("experience", experience);
        v("experienceToNextLevel", experienceToNextLevel);
    }
};

// The experience table, one entry per level from 0.
struct Experience {
    std::vector<ExperienceProperty> experienceTable;

    // The entry of that level; a level outside the table gives the first entry, and an empty table
    // gives none.
    const ExperienceProperty* GetExperience(int targetLevel) const;
    // The same rule for the level after.
    const ExperienceProperty* GetNextExperience(int targetLevel) const;

    template <class V>
    void Fields(V& v) {
        v("experienceTable", experienceTable);
    }
};
