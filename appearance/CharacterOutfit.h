#pragma once

#include "platform/engine/Behaviour.h"

// The fighter's layered outfit; filled in with the fighter outfit assembly.
class CharacterOutfit : public platform::Behaviour {};
