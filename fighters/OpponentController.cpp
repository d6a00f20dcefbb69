#include "fighters/OpponentController.h"

#include "fighters/OpponentInstance.h"

int OpponentController::NetworkId() const {
    return _instance ? _instance->NetworkID() : 0;
}
