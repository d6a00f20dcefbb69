#pragma once

#include "platform/engine/Behaviour.h"

// Start-up data of the web backend and the authored races, vocations and game modes; filled in with
// the game settings.
class GameSettings : public platform::Behaviour {};
