#pragma once

#include "platform/engine/Behaviour.h"

// Prices and properties of paid upgrades; filled in with the upgrades.
class UpgradeManager : public platform::Behaviour {};
