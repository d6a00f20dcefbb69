#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's life fraction; filled in with health and death.
class ControllerHealth : public platform::Behaviour {};
