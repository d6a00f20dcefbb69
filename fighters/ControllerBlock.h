#pragma once

#include "platform/engine/Behaviour.h"

// Block and guard break; filled in with blocking.
class ControllerBlock : public platform::Behaviour {};
