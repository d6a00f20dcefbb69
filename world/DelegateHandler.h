#pragma once

#include <functional>

#include "core/GameEnums.h"

// The mission event hub of the whole run. Each operation fires its event only while a listener
// is set, and does nothing otherwise. Its other events come with the missions.
class DelegateHandler {
public:
    static std::function<void(Movement)> OnMovementDelegate;

    static void ExecuteMovementDelagate(Movement movement);
};
