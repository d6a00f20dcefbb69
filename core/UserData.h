#pragma once

#include "platform/Behaviour.h"

// The local character slots and the selected slot; filled in with the slots.
class UserData : public platform::Behaviour {};
