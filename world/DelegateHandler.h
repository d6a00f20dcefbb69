#pragma once

#include <functional>

enum class Movement : int { Idle = 0, Energy = 1, Damage = 2 };

// The mission event hub of the whole run. Each operation fires its event only while a listener
// is set, and does nothing otherwise. Its other events come with the missions.
class DelegateHandler {
public:
    static std::function<void(Movement)> OnMovementDelegate;

    static void ExecuteMovementDelagate(Movement movement);
};
