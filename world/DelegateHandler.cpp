#include "world/DelegateHandler.h"

std::function<void(Movement)> DelegateHandler::OnMovementDelegate;

void DelegateHandler::ExecuteMovementDelagate(Movement movement) {
    // A copy: the listener may replace itself.
    if (auto listener = OnMovementDelegate) listener(movement);
}
