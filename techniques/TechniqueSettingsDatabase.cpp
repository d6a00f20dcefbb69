/*
 * Finds a technique's property or settings by id with a linear scan; the first match wins and an
 * unknown id gives null.
 */
#include "techniques/TechniqueSettingsDatabase.h"
#include "records/TechniqueSettings.h"

// The result points into the database's own list, so it must not outlive that element.
const TechniqueSettingsDatabase::TechniqueProperty* TechniqueSettingsDatabase::GetTechniqueProperty(
    int techniqueId) const {
    for (const auto& technique : techniqueDatabase)
        if (technique.Id == techniqueId) return &technique;
    return nullptr;
}

std::shared_ptr<const TechniqueSettings> TechniqueSettingsDatabase::GetTechnique(int id) const {
    // Empty entries are skipped, and the caller shares ownership of the match.
    for (const auto& settings : techniqueDatabaseReference)
        if (settings && settings->id == id) return settings;
    return nullptr;
}
