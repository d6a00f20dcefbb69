#pragma once

#include "platform/Behaviour.h"

// The fighter's transformations; filled in with the transformations.
class ControllerTransformation : public platform::Behaviour {};
