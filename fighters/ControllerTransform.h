#pragma once

#include "platform/Behaviour.h"

// The fighter's facing and position; filled in with the animation parts.
class ControllerTransform : public platform::Behaviour {};
