#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's facing and position; filled in with the animation parts.
class ControllerTransform : public platform::Behaviour {};
