#pragma once

#include "platform/engine/Behaviour.h"

// The level-up table of the web backend; filled in with the catalogue caches.
class APILevelUp : public platform::Behaviour {};
