#pragma once

#include "platform/engine/Behaviour.h"

// An empty part of the remote copy's template.
class ProxyAnimatorConfig : public platform::Behaviour {};
