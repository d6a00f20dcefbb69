#pragma once

#include "platform/engine/Behaviour.h"

// Hit detection and trigger zones of the local fighter; filled in with hit detection.
class ControllerCollider : public platform::Behaviour {};
