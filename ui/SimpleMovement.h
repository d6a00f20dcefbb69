#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/Input.h"
#include "platform/tiles/Grid.h"

namespace platform {
class Tilemap;
}

// Straight motion: direction x speed each second, once started.
class SimpleMovement : public platform::Behaviour {
public:
    platform::Vector2 direction{};
    float speed = 0;
    bool enableMovement = false;

    SimpleMovement() : Behaviour(kUpdate) {}

    // Stores both and stops.
    void Configure(platform::Vector2 direction_, float speed_);
    void StartMovement();

protected:
    void Awake() override;
    void Update() override;
};

// Turns at `direction` degrees a second and, after waits of 1, 2 or 3 whole seconds, reverses
// one or both of its turning axes at random.
class SimpleRotate : public platform::Behaviour {
public:
    platform::Vector3 direction{};
    // The turn so far about each axis; the object shows the turn about z.
    platform::Vector3 localEulerAngles{};

    SimpleRotate() : Behaviour(kUpdate) {}

    // The seconds of the last wait drawn.
    int LastWait() const { return lastWait_; }

protected:
    void Start() override;
    void Update() override;

private:
    void WaitThenReverse();
    int lastWait_ = 0;
};

// A test behaviour that nothing in the game sets up: it follows the first touch, names its
// direction and, when the touch ends, collects the tile cells the touch passed over.
class SimpleTouch : public platform::Behaviour {
public:
    platform::Touch theTouch;
    float timeTouchEnded = 0;
    float displayTime = 0.5f;
    platform::Vector2 touchStartPosition{};
    platform::Vector2 touchEndPosition{};
    std::string direction;
    std::vector<platform::Vector2> pos;
    platform::Handle<platform::Tilemap> destroyTile;
    std::vector<platform::Vector3Int> gridPosition;
    platform::Vector3Int reference{};

    SimpleTouch() : Behaviour(kUpdate) {}

protected:
    void Update() override;
};
