#pragma once

#include "platform/Behaviour.h"

// The dash; filled in with the dash.
class ControllerDash : public platform::Behaviour {};
