#pragma once

#include "platform/engine/Behaviour.h"

class ControllerAttributes;
struct RaceObject;

// A copy's attributes as the local fighter reads them.
class OpponentAttributes : public platform::Behaviour {
public:
    ::ControllerAttributes* _attributes = nullptr;

    // The copy's race, or none before it is configured.
    const ::RaceObject* RaceObject() const;
};
