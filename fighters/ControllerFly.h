#pragma once

#include "platform/Behaviour.h"

// Flight; filled in with flight.
class ControllerFly : public platform::Behaviour {};
