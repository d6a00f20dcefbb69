#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/Background.h"

class ControllerUpdate;
class ParallaxBackground;

// The arena's parallax backgrounds: one layer per layer of the map's background, moved on the
// late list of the arena's scheduler from the set-up until the local fighter's death, and again
// from its next spawn.
class BackgroundConfiguration : public platform::Behaviour {
public:
    std::vector<platform::Handle<ParallaxBackground>> backgrounds;
    bool alreadyConfigured = false;
    // The scheduler whose late list moves the layers; the arena's by default.
    platform::Handle<ControllerUpdate> scheduler;

    const ::Background& Background() const { return background_; }

    // Creates and places the layers for the spawn position, then starts moving them.
    void Configure(const ::Background& background, platform::Vector2 initialPosition);
    // Starts (true) or stops moving every layer. A layer already moving is not added twice, so
    // that a spawn without a death in between (a ranked round that ends on time) does not move
    // the layers twice a frame.
    void EnableUpdate(bool enable);
    // The locally owned fighter was set up: the first spawn after the set-up finds the layers
    // moving; every later one starts them again.
    void ConfigureOnSpawn(platform::Vector2 spawnPosition);
    bool Updating() const { return updating_; }

private:
    ControllerUpdate* Scheduler();

    ::Background background_;
    bool updating_ = false;
};
