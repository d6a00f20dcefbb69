#pragma once

#include <vector>

#include "records/ColorObject.h"
#include "techniques/BaseSpecialArt.h"

namespace platform {
class Transform;
}

// The art of a ball: one coloured sprite piece hanging from the shot's head.
class BasicSpecialArt : public BaseSpecialArt {
public:
    std::vector<::ColorObject> colorObject;
    // Where the piece hangs.
    platform::Transform* targetObject = nullptr;

    void Configure(const TechniqueSettings& settings, const UserTechniqueData& record, int layer,
                   int colorIndex) override;
};
