#include "match/NetworkSync.h"

#include <algorithm>
#include <cmath>

#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerUpdate.h"
#include "match/GameplayComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/net/GameNetwork.h"
#include "platform/physics/Rigidbody2D.h"

using platform::Vector3;

void PositionSteering::ComputeArrivalSpeed() {
    arrivalSpeed = arrivalDistance > 0 ? maxSpeed / arrivalDistance : maxSpeed;
}

void PositionSteering::Aim(Vector3 position) {
    offset = target - position;
    targetDistance = offset.Magnitude();
    targetDir = targetDistance > 0 ? offset * (1.0f / targetDistance) : Vector3{};
}

Vector3 PositionSteering::Step(float dt) {
    if (targetDistance == 0) return {};
    speed = targetDistance > arrivalDistance ? maxSpeed : targetDistance * arrivalSpeed;
    velocity = targetDir * speed;
    targetDistance -= speed * dt;
    return velocity * dt;
}

// ---- fighters -----------------------------------------------------------------------------------

platform::Transform* NetworkSync::Target() const {
    return myTransform ? myTransform : transform;
}

bool NetworkSync::IsCopy() const {
    if (_instance) return !_instance->IsNetworkClient();
    const platform::NetworkView* view = GetNetworkView();
    return view && !view->IsMine();
}

void NetworkSync::Awake() {
    ComputeArrivalSpeed();
}

void NetworkSync::Start() {
    prevPosition = Target()->Position();
    const platform::NetworkView* view = GetNetworkView();
    if (!view || view->ViewId() == 0 || !IsCopy()) return;
    GameplayComponents* arena = GameplayComponents::instance.Get();
    ControllerUpdate* scheduler = arena ? arena->Update.Get() : nullptr;
    if (!scheduler) {
        platform::Log::Warning("fighter copy '", gameObject->Name(),
                               "' without the arena's update scheduler: it will not move");
        return;
    }
    scheduler_ = scheduler;
    scheduler->InsertUpdate(this);
}

void NetworkSync::OnDestroyed() {
    if (ControllerUpdate* scheduler = scheduler_.Get()) scheduler->RemoveUpdate(this);
    scheduler_.Reset();
}

void NetworkSync::OnDestroy() {
    OnDestroyed();
}

void NetworkSync::OnSerializeNetworkView(platform::NetStream& stream,
                                         const platform::NetMessageInfo& info) {
    if (stream.IsWriting())
        Write(stream, info);
    else
        Read(stream, info);
}

void NetworkSync::Write(platform::NetStream& stream, const platform::NetMessageInfo& info) {
    Vector3 position = Target()->Position();
    Vector3 sent{};
    const ControllerRigidbody* body = _instance ? _instance->ControllerRigidbody() : nullptr;
    if (velocitySource) {
        sent = velocitySource();
    } else if (body && body->RB()) {
        sent = Vector3(body->RB()->Velocity());
    } else if (written_ && info.timestamp > lastWrittenTime_) {
        sent = (position - lastWrittenPosition_) *
               static_cast<float>(1.0 / (info.timestamp - lastWrittenTime_));
    }
    written_ = true;
    lastWrittenPosition_ = position;
    lastWrittenTime_ = info.timestamp;
    stream.SendNext(position);
    stream.SendNext(sent);
}

void NetworkSync::Read(platform::NetStream& stream, const platform::NetMessageInfo& info) {
    Vector3 statePos;
    Vector3 stateVel;
    // A state that lacks either value is the sender's fault; the network reports it.
    if (!stream.ReceiveNext(statePos) || !stream.ReceiveNext(stateVel)) return;
    if (info.timestamp <= serverLastTimestamp) return;
    pos = statePos;
    vel = stateVel;
    serverLastTimestamp = info.timestamp;
    platform::GameNetwork* network = platform::GameNetwork::Current();
    double now = network ? network->ServerTime() : info.timestamp;
    deltaTime = static_cast<float>(
        std::clamp(now - info.timestamp, 0.0, static_cast<double>(maxExtrapolation)));
    extrapolationLeft_ = maxExtrapolation - deltaTime;
    target = pos + vel * deltaTime;
    if (firstState) {
        firstState = false;
        targetDistance = 0;
        Target()->SetPosition(target);
        prevPosition = target;
        return;
    }
    Aim(Target()->Position());
}

void NetworkSync::EasyUpdate() {
    platform::Transform* t = Target();
    float dt = platform::Time::DeltaTime();
    Vector3 position = t->Position();
    currentVelocity = position - prevPosition;
    prevPosition = position;
    // The target moves on along the last velocity while the state is fresh; the copy moves with
    // it, and the steering closes what is left between them.
    Vector3 carried{};
    if (extrapolationLeft_ > 0) {
        float step = std::min(dt, extrapolationLeft_);
        extrapolationLeft_ -= step;
        carried = vel * step;
        target = target + carried;
    }
    Vector3 move = Step(dt) + carried;
    if (move.x != 0 || move.y != 0 || move.z != 0) t->Translate(move);
}

void NetworkSync::Teleport(Vector3 position, double timeStamp) {
    targetDistance = 0;
    serverLastTimestamp = timeStamp;
    vel = {};
    extrapolationLeft_ = 0;
    target = position;
    Target()->SetPosition(position);
    prevPosition = position;
}

// ---- mobs ---------------------------------------------------------------------------------------

platform::Transform* MobNetworkSync::Target() const {
    return myTransform ? myTransform : transform;
}

void MobNetworkSync::Awake() {
    ComputeArrivalSpeed();
}

void MobNetworkSync::Start() {
    prevPosition = Target()->Position();
}

void MobNetworkSync::OnSerializeNetworkView(platform::NetStream& stream,
                                            const platform::NetMessageInfo& info) {
    // The server alone moves mobs; the client never writes their state.
    if (stream.IsWriting()) return;
    Vector3 statePos;
    if (!stream.ReceiveNext(statePos)) return;
    target = statePos;
    platform::GameNetwork* network = platform::GameNetwork::Current();
    deltaTime =
        static_cast<float>((network ? network->ServerTime() : info.timestamp) - info.timestamp);
    Aim(Target()->Position());
}

void MobNetworkSync::Update() {
    platform::Transform* t = Target();
    Vector3 position = t->Position();
    currentVelocity = position - prevPosition;
    prevPosition = position;
    Vector3 move = Step(platform::Time::DeltaTime());
    if (move.x != 0 || move.y != 0 || move.z != 0) t->Translate(move);
}
