#pragma once

#include "platform/engine/Behaviour.h"

// The teleport; filled in with the teleport.
class ControllerTeleport : public platform::Behaviour {};
