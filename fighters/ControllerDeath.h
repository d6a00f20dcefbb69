#pragma once

#include "platform/Behaviour.h"

// The death sequence; filled in with health and death.
class ControllerDeath : public platform::Behaviour {};
