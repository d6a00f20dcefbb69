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
// to the present and steers toward that target at a bounded speed, slowing down when close;
// while no newer state comes it carries on along the last velocity for at most
// `maxExtrapolation` seconds past that state, then stands at the point reached.
class NetworkSync : public platform::NetworkBehaviour, public PositionSteering, public IEasyUpdate {
public:
    platform::Transform* myTransform = nullptr;
    BasePlayerInstance* _instance = nullptr;
    bool firstState = true;
    platform::Vector3 pos{};
    platform::Vector3 vel{};
    double serverLastTimestamp = 0;
    // How long past its state's server time a velocity is followed; also the most a state's age
    // is extrapolated by on arrival.
    float maxExtrapolation = 0.5f;
    // The owner's velocity in units per second, when something else than the fighter's body
    // knows it. Without it and without a body the owner writes its movement since the previous
    // state, per second.
    std::function<platform::Vector3()> velocitySource;

    // Snaps to `position`; states stamped up to `timeStamp` are ignored from then on.
    void Teleport(platform::Vector3 position, double timeStamp);
    // Takes the per-frame step off the arena's scheduler (a copy being destroyed).
    void OnDestroyed();
    void EasyUpdate() override;

    // Seconds of extrapolation left for the last state.
    float ExtrapolationLeft() const { return extrapolationLeft_; }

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

    platform::Handle<ControllerUpdate> scheduler_;
    float extrapolationLeft_ = 0;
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
