#pragma once

#include "platform/engine/Behaviour.h"

// Melee combos; filled in with the melee combos.
class ControllerCombat : public platform::Behaviour {};
