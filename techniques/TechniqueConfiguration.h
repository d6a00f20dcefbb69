#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class TechniqueSettings;

// The launch facts of a pooled shot, as its launch set them. The victim's hit detection reads
// who launched it, its settings and its recorded direction; the launch itself comes with the
// technique pool.
class TechniqueConfiguration : public platform::Behaviour {
public:
    // Network id of the fighter that launched the shot.
    int playerNetworkId = 0;
    std::shared_ptr<const ::TechniqueSettings> techniqueSettings;
    // The direction recorded for the shot.
    platform::Vector2 moveDirection;

    int PlayerNetworkId() const { return playerNetworkId; }
    const ::TechniqueSettings* Settings() const { return techniqueSettings.get(); }
    platform::Vector2 MoveDirection() const { return moveDirection; }
};
