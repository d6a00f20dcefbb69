#pragma once

#include <cstdint>

namespace platform {
class Transform;
}

// A short probe: from `raycastObject`, `raycastRadius` long, against the layers of `raycastLayer`
// (bit n set: layer n).
struct GroundRaycast {
    platform::Transform* raycastObject = nullptr;
    float raycastRadius = 0;
    uint32_t raycastLayer = 0;
};
