#pragma once

#include "platform/engine/Behaviour.h"

// A collectable of the map; the map removes it when a fighter picks it up.
class ItemInteractableHandler : public platform::Behaviour {};
