#pragma once

#include "platform/engine/Behaviour.h"

// The death sequence; filled in with health and death.
class ControllerDeath : public platform::Behaviour {};
