#pragma once

#include "platform/engine/Behaviour.h"

// The stamina gauge; filled in with the stamina gauges.
class ControllerStamina : public platform::Behaviour {};
