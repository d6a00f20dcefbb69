#pragma once

#include "platform/Behaviour.h"

// The fighter's renderer and defeat emblem; filled in with the animation parts.
class ControllerRenderer : public platform::Behaviour {};
