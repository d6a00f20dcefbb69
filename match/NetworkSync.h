#pragma once

#include "platform/engine/Behaviour.h"

// A fighter's position stream and interpolation; filled in with the position stream.
class NetworkSync : public platform::Behaviour {};
