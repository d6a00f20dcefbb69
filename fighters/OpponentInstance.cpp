/*
 * Passes the aura switch on to the controller, when one is set.
 */
#include "fighters/OpponentInstance.h"

#include "fighters/OpponentController.h"

void OpponentInstance::OverrideEnableAura(bool enable) {
    if (_controller) _controller->ActiveAura(enable);
}
