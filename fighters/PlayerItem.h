#pragma once

#include "platform/engine/Behaviour.h"

// An empty part of the fighter template.
class PlayerItem : public platform::Behaviour {};
