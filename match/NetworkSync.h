#pragma once

#include <functional>

#include "fighters/IEasyUpdate.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkView.h"

namespace platform {
class Transform;
}
class BasePlayerInstance;
class ControllerUpdate;

// What both position streams steer by: toward a target at `maxSpeed` while farther than
// `arrivalDistance`, then at `arrivalSpeed` × the distance left, so the approach slows down.
struct PositionSteering {
    float maxSpeed = 4.6f;
    float arrivalDistance = 1;
    platform::Vector3 velocity{};
    // maxSpeed / arrivalDistance, set when the object is created.
    float arrivalSpeed = 4.6f;
    platform::Vector3 targetDir{};
    float targetDistance = 0;
    // The position change of the last frame.
    platform::Vector3 currentVelocity{};
    platform::Vector3 prevPosition{};
    platform::Vector3 target{};
    platform::Vector3 offset{};
    float speed = 0;
    // The age of the last state, in seconds.
    float deltaTime = 0;

    void ComputeArrivalSpeed();
    // Aims at `target` from `position`.
    void Aim(platform::Vector3 position);
    // One frame toward the target: the move to make, none once there. An overshoot makes the
    // distance negative, and the move turns back toward the target.
    platform::Vector3 Step(float dt);
};

// A fighter's position stream. The owner writes its position, then its velocity in units per
// second, into every state. A copy takes each newer state (by server timestamp), extrapolates it
// by its velocity to the present and steers toward that fixed target at a bounded speed, slowing
// down when close. A peer may send any finite numbers (the wire refuses others): positions stay
// within the arena, a velocity is cut to `maxStateSpeed` and an age to `maxExtrapolation`, so
// that every sum stays finite, and a copy that finds itself farther than `snapDistance` from its
// target is placed on it.
class NetworkSync : public platform::NetworkBehaviour, public PositionSteering, public IEasyUpdate {
public:
    platform::Transform* myTransform = nullptr;
    BasePlayerInstance* _instance = nullptr;
    bool firstState = true;
    platform::Vector3 pos{};
    platform::Vector3 vel{};
    double serverLastTimestamp = 0;
    // The most a state's age is extrapolated by: a state that took longer on its way is placed
    // where its velocity would have carried it in this time.
    float maxExtrapolation = 0.5f;
    // Faster than any fighter moves, in units per second.
    float maxStateSpeed = 50;
    // Farther than a fighter gets from its last state between two states.
    float snapDistance = 10;
    // The owner's velocity in units per second, when something else than the fighter's body
    // knows it. Without it and without a body the owner writes its movement since the previous
    // state, per second.
    std::function<platform::Vector3()> velocitySource;

    // Snaps to `position` (kept within the arena); states stamped up to `timeStamp` are ignored
    // from then on.
    void Teleport(platform::Vector3 position, double timeStamp);
    // Takes the per-frame step off the arena's scheduler (a copy being destroyed).
    void OnDestroyed();
    void EasyUpdate() override;

    // `position` within the current arena: the map's bounds widened by `kArenaMargin`, or without
    // a map (or one without bounds) within `kWorldLimit` of the origin.
    static platform::Vector3 InArena(platform::Vector3 position);
    // How far past its map's bounds a fighter may be: a jump above the top, a fall into a pit.
    static constexpr float kArenaMargin = 10;
    static constexpr float kWorldLimit = 10000;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnSerializeNetworkView(platform::NetStream& stream,
                                const platform::NetMessageInfo& info) override;

private:
    platform::Transform* Target() const;
    bool IsCopy() const;
    void Write(platform::NetStream& stream, const platform::NetMessageInfo& info);
    void Read(platform::NetStream& stream, const platform::NetMessageInfo& info);
    // Moves the copy to `at` and stops the steering there.
    void Place(platform::Vector3 at);
    // Ordering by server time: a stamp ahead of the clock counts as now, so that the states
    // after it are still newer; the last time stamp never goes back.
    void Stamp(double timeStamp, double now);

    platform::Handle<ControllerUpdate> scheduler_;
    bool written_ = false;
    platform::Vector3 lastWrittenPosition_{};
    double lastWrittenTime_ = 0;
};

// A mob's position stream: the server writes positions, the copy steers toward each as it
// arrives, in arrival order.
class MobNetworkSync : public platform::NetworkBehaviour, public PositionSteering {
public:
    platform::Transform* myTransform = nullptr;

    MobNetworkSync() : NetworkBehaviour(kUpdate) {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnSerializeNetworkView(platform::NetStream& stream,
                                const platform::NetMessageInfo& info) override;

private:
    platform::Transform* Target() const;
};
