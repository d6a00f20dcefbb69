#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Result.h"
#include "records/LevelUPData.h"

// The rows of the web backend's level-up reward table downloaded last; each download replaces
// them all.
class APILevelUp : public platform::Behaviour {
public:
    std::vector<LevelUPData> data;
    bool Initialized = false;

    const std::vector<LevelUPData>& Data() const { return data; }
    // The "data" of a level-up reply.
    platform::Result<void> Register(const std::string& reply);
    // The first row of that level, or none.
    const LevelUPData* GetData(int level) const;
};
