#pragma once

#include "platform/engine/Behaviour.h"

// Client caches of the server catalogues; filled in with the catalogue caches.
class APIDatabase : public platform::Behaviour {};
