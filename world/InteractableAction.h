#pragma once

#include <functional>

#include "records/CustomRectData.h"
#include "world/WorldEnums.h"

// One button of the hotspot panel; no click callback means the action is not offered.
struct InteractableAction {
    InteractableType type = InteractableType::Talk;
    IconData icon;
    std::function<void()> onClick;
};
