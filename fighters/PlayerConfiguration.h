#pragma once

#include "platform/engine/Behaviour.h"

// Sets the fighter up from its spawn values and applies later changes; filled in with the fighter
// configuration.
class PlayerConfiguration : public platform::Behaviour {};
