#pragma once

// An outfit piece is also what a respawn carries on the wire, so its record lives with the names
// the client and the stand-in servers share.
#include "protocol/InventoryElement.h"
