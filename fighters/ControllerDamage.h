#pragma once

#include "platform/engine/Behaviour.h"

// Hurt reaction and knock-back; filled in with the hurt reaction.
class ControllerDamage : public platform::Behaviour {};
