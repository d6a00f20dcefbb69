#pragma once

#include "platform/Behaviour.h"

// The signed-in account; filled in with the account service.
class UserProfile : public platform::Behaviour {};
