#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's physics body; filled in with the animation parts.
class ControllerRigidbody : public platform::Behaviour {};
