#pragma once

#include "platform/Behaviour.h"

// The stamina gauge; filled in with the stamina gauges.
class ControllerStamina : public platform::Behaviour {};
