#pragma once

#include <memory>
#include <string>
#include <vector>

struct Technique;
class TechniqueSettings;

// A race's techniques: for each catalogue technique its steps, and every settings record the race
// uses, found by its id.
class TechniqueSettingsDatabase {
public:
    // One catalogue technique with its steps.
    struct TechniqueProperty {
        // Label in the authoring tool.
        std::string name;
        // Catalogue technique id.
        int Id = 0;
        // Cast in order.
        std::vector<Technique> Data;

        const std::string& Name() const { return name; }
    };

    std::vector<TechniqueProperty> techniqueDatabase;
    // Remote replays find records only here.
    std::vector<std::shared_ptr<const TechniqueSettings>> techniqueDatabaseReference;

    const std::vector<TechniqueProperty>& TechniqueDatabase() const { return techniqueDatabase; }
    const std::vector<std::shared_ptr<const TechniqueSettings>>& TechniqueDatabaseReference()
        const {
        return techniqueDatabaseReference;
    }

    // The first technique with that catalogue id, or none.
    const TechniqueProperty* GetTechniqueProperty(int techniqueId) const;
    // The first settings record with that id, or none.
    std::shared_ptr<const TechniqueSettings> GetTechnique(int id) const;
};
