#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's renderer and defeat emblem; filled in with the animation parts.
class ControllerRenderer : public platform::Behaviour {};
