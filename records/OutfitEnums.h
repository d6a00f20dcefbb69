#pragma once

// The outfit enumerations are part of the text form peers exchange; they live with it.
#include "protocol/OutfitEnums.h"
