#pragma once

#include "platform/engine/Behaviour.h"

// Technique requests and casting of the local fighter; filled in with the technique requests.
class ControllerTechnique : public platform::Behaviour {};
