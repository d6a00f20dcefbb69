#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's attributes, techniques and ability flags; filled in with the attributes.
class ControllerAttributes : public platform::Behaviour {};
