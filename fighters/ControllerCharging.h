#pragma once

#include "platform/engine/Behaviour.h"

// Energy and soul charging; filled in with the charging.
class ControllerCharging : public platform::Behaviour {};
