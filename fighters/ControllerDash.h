#pragma once

#include "platform/engine/Behaviour.h"

// The dash; filled in with the dash.
class ControllerDash : public platform::Behaviour {};
