#pragma once

#include "platform/engine/Behaviour.h"

// The name and health bar over a fighter; filled in with the HUD bars.
class BaseHUDBar : public platform::Behaviour {};
