/*
 * Replays the guard animation by name, locally and on the other clients while connected.
 */
#include "fighters/ControllerBlock.h"

#include "fighters/ControllerAnimation.h"
#include "fighters/PlayerInstance.h"

void ControllerBlock::SetGroundedAnimation() {
    _instance->Animation()->SyncedAnimation("B2");
}
