#pragma once

#include "platform/engine/Behaviour.h"

// The soul gauge; filled in with the stamina gauges.
class ControllerST : public platform::Behaviour {};
