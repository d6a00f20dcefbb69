#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

struct InventoryElement;
struct RaceObject;

// The scene's outfit check: drops the items of a stored outfit that its race's catalogue lacks.
class OutfitAnalyser : public platform::Behaviour {
public:
    // The scene's check, cached; found in the scene on first use, none when it has none.
    static platform::EngineHandle<OutfitAnalyser> instance;
    static OutfitAnalyser* Instance();

    // Examines every element of `outfit`; for each whose piece the race's catalogue lacks (by type
    // and id), logs the type and removes every element of that type. True when something was
    // removed, so that the caller stores the outfit again for its slot; false leaves nothing to
    // store.
    bool AnalysisOutfit(const RaceObject& race, std::vector<InventoryElement>& outfit) const;
};
