#pragma once

#include "platform/Behaviour.h"

// An empty part of the remote copy's template.
class ProxyAnimatorConfig : public platform::Behaviour {};
