#pragma once

#include "core/GameContent.h"

// This subsystem's data files, checks and templates; it has none of its own yet, so its steps
// are empty.
ContentModule SocialContentModule();
