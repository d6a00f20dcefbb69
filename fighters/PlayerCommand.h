#pragma once

#include "platform/engine/Behaviour.h"

// The command layer of the local fighter; filled in with the commands.
class PlayerCommand : public platform::Behaviour {};
