/*
 * Checks a fighter against the conditions its hotspot sets: ground contact and facing. A negative
 * direction counts as facing left; zero, or a fighter without a transform controller, fails the
 * facing check.
 */
#include "world/BaseInteractableHandler.h"

#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"

bool BaseInteractableHandler::CanInteract(const PlayerInstance& fighter) const {
    if (requireGround && !fighter.Grounded) return false;
    if (requireReverseScale) {
        const ::ControllerTransform* facing = fighter.ControllerTransform();
        if (!facing || facing->Direction() >= 0) return false;
    }
    return true;
}
