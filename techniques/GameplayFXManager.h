#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"

struct OutfitData;

// The outfit pieces every fighter of the arena wears as effects: the floor under a charging
// fighter and the spark of each upgrade level. Reached through `instance` from its start on.
class GameplayFXManager : public platform::Behaviour {
public:
    std::shared_ptr<const OutfitData> floorCharge;
    // One per upgrade level, from level 1.
    std::vector<std::shared_ptr<const OutfitData>> spark;

    static platform::EngineHandle<GameplayFXManager> instance;

    const OutfitData* FloorCharge() const { return floorCharge.get(); }
    // The spark of upgrade `level` (1 the first); none for a level without one.
    const OutfitData* GetSpark(int level) const;

protected:
    void Start() override;
};
