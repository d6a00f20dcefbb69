/*
 * Reads the race through the copy's attributes, null until those are set.
 */
#include "fighters/OpponentAttributes.h"

#include "fighters/ControllerAttributes.h"

const ::RaceObject* OpponentAttributes::RaceObject() const {
    return _attributes ? _attributes->RaceObject() : nullptr;
}
