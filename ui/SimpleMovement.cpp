/*
 * Three independent per-frame behaviours: straight movement, a continuous turn with random
 * reversals, and a recorder of the first touch. The turn runs each frame, while a chain of
 * cooldowns requested from StaticComponents flips its direction. The touch recorder gathers
 * positions between the Began and Ended phases and converts them to tile cells at the end.
 */
#include "ui/SimpleMovement.h"

#include <algorithm>
#include <cmath>

#include "core/StaticComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/tiles/Tilemap.h"

void SimpleMovement::Awake() {
    // Nothing moves before StartMovement.
    SetEnabled(false);
}

void SimpleMovement::Configure(platform::Vector2 direction_, float speed_) {
    direction = direction_;
    speed = speed_;
    SetEnabled(false);
}

void SimpleMovement::StartMovement() {
    SetEnabled(true);
}

void SimpleMovement::Update() {
    if (!enableMovement) return;
    // The direction is not normalised, so its length counts too: (3, 4) at speed 2 covers 10 units
    // a second.
    float step = speed * platform::Time::DeltaTime();
    transform->Translate(platform::Vector3(direction * step));
}

void SimpleRotate::Start() {
    WaitThenReverse();
}

void SimpleRotate::Update() {
    float dt = platform::Time::DeltaTime();
    // The angles are summed here rather than read back from the transform, which receives z alone.
    localEulerAngles += direction * dt;
    transform->SetLocalRotationZ(localEulerAngles.z);
}

void SimpleRotate::WaitThenReverse() {
    StaticComponents* hub = StaticComponents::Instance();
    // Without the hub the chain ends here, and the turn goes on in its present direction.
    if (!hub) return;
    lastWait_ = platform::Random::Range(1, 4);
    platform::Handle<SimpleRotate> self(this);
    // The cooldown can outlast this component, so the callback holds a handle and checks it before
    // use.
    hub->RequestCooldown(static_cast<float>(lastWait_), [self] {
        SimpleRotate* rotate = self.Get();
        if (!rotate) return;
        // Two separate draws, so a wait may also end with neither axis reversed.
        if (platform::Random::Range(0, 2) == 0)
            rotate->direction = {-rotate->direction.x, rotate->direction.y, 0};
        if (platform::Random::Range(0, 2) == 0)
            rotate->direction = {rotate->direction.x, -rotate->direction.y, 0};
        // Each callback requests the next wait, so one chain runs per Start.
        rotate->WaitThenReverse();
    });
}

void SimpleTouch::Update() {
    if (platform::Input::TouchCount() < 1) return;
    theTouch = platform::Input::GetTouch(0);
    platform::Vector2 at = theTouch.position;
    if (theTouch.phase == platform::TouchPhase::Began) {
        pos.clear();
        touchStartPosition = at;
        return;
    }
    if (theTouch.phase != platform::TouchPhase::Moved &&
        theTouch.phase != platform::TouchPhase::Ended)
        return;
    touchEndPosition = at;
    // A position is kept once, however often the touch returns to it.
    if (std::find(pos.begin(), pos.end(), at) == pos.end()) pos.push_back(at);
    platform::Vector2 d = touchEndPosition - touchStartPosition;
    // The larger axis wins and a tie counts as vertical: (-30, 10) is Left, (5, 5) is Up.
    if (d == platform::Vector2{})
        direction = "Tapped";
    else if (std::fabs(d.x) > std::fabs(d.y))
        direction = d.x > 0 ? "Right" : "Left";
    else
        direction = d.y > 0 ? "Up" : "Down";
    if (theTouch.phase != platform::TouchPhase::Ended) return;
    platform::Log::Info("end");
    platform::Tilemap* tiles = destroyTile.Get();
    if (!tiles) return;
    for (platform::Vector2 point : pos) {
        platform::Vector3Int cell = tiles->WorldToCell(platform::Vector3(point));
        if (std::find(gridPosition.begin(), gridPosition.end(), cell) == gridPosition.end())
            gridPosition.push_back(cell);
    }
}
