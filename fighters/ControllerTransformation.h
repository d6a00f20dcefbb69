#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's transformations; filled in with the transformations.
class ControllerTransformation : public platform::Behaviour {};
