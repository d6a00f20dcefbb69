#pragma once

#include "platform/engine/Behaviour.h"

// Flight; filled in with flight.
class ControllerFly : public platform::Behaviour {};
