#pragma once

#include "platform/Behaviour.h"

// The teleport; filled in with the teleport.
class ControllerTeleport : public platform::Behaviour {};
