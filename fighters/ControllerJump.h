#pragma once

#include "platform/engine/Behaviour.h"

// Jumps, wall slide and wall hang; filled in with the jumps.
class ControllerJump : public platform::Behaviour {};
