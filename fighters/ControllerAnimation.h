#pragma once

#include "platform/engine/Behaviour.h"

// Plays the fighter's animations by name; filled in with the animation parts.
class ControllerAnimation : public platform::Behaviour {};
