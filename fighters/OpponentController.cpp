#include "fighters/OpponentController.h"

#include "fighters/OpponentInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"

int OpponentController::NetworkId() const {
    return _instance ? _instance->NetworkID() : 0;
}

void OpponentController::Configure(::Race race, const ::RaceProperty* raceProperty) {
    Race = race;
    RaceProperty = raceProperty;
}

void OpponentController::ConfigureLayer(int layer) {
    if (platform::BoxCollider2D* box = damageCollider.Get()) box->gameObject->SetLayer(layer);
}
