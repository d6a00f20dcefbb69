#pragma once

#include "platform/engine/Behaviour.h"

// Ground movement; filled in with the ground movement.
class ControllerMovement : public platform::Behaviour {};
