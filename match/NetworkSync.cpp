/*
 * Smooths positions that reach the client as separate network states. A state sets a target, Aim
 * turns it into a direction and a distance, and Step uses up that distance frame by frame until
 * the next state aims anew. A fighter's owner writes position and velocity, while its copy joins
 * the arena's scheduler in Start and is then moved by EasyUpdate. Mobs only read states and move
 * in their own Update. Both kinds share the arena clamp, but only fighter states are ordered by
 * timestamp and extrapolated.
 */
#include "match/NetworkSync.h"

#include <algorithm>
#include <cmath>

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerUpdate.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/net/GameNetwork.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/Map.h"

using platform::Vector3;

namespace {

// `v` with its length cut to `limit`; the length is taken in double, where the square of a
// finite float cannot overflow.
Vector3 ClampedSpeed(Vector3 v, float limit) {
    // With a limit of 50, (60, 80, 0) has length 100 and becomes (30, 40, 0), so the direction
    // stays. A zero vector returns before the division.
    double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                              static_cast<double>(v.z) * v.z);
    if (length <= limit) return v;
    auto scale = [&](float c) { return static_cast<float>(c / length * limit); };
    return {scale(v.x), scale(v.y), scale(v.z)};
}

}  // namespace

// Makes the two speed rules meet at `arrivalDistance`: 4.6 over a distance of 2 gives 2.3, and 2 ×
// 2.3 is 4.6 again. Awake calls it once, so a later change of either value needs another call.
void PositionSteering::ComputeArrivalSpeed() {
    arrivalSpeed = arrivalDistance > 0 ? maxSpeed / arrivalDistance : maxSpeed;
}

void PositionSteering::Aim(Vector3 position) {
    offset = target - position;
    targetDistance = offset.Magnitude();
    // At the target itself there is no direction, and dividing by the zero length is avoided.
    targetDir = targetDistance > 0 ? offset * (1.0f / targetDistance) : Vector3{};
}

Vector3 PositionSteering::Step(float dt) {
    if (targetDistance == 0) return {};
    // The distance is counted down, not measured again, so movement by other code goes unnoticed
    // until the next Aim. With the default values, a distance of 1 and a frame of 0.25 s move 1.15
    // and leave -0.15; the next speed is -0.69, which leads back.
    speed = targetDistance > arrivalDistance ? maxSpeed : targetDistance * arrivalSpeed;
    velocity = targetDir * speed;
    targetDistance -= speed * dt;
    return velocity * dt;
}

// ---- fighters -----------------------------------------------------------------------------------

platform::Transform* NetworkSync::Target() const {
    return myTransform ? myTransform : transform;
}

// The fighter's root decides when there is one, and the view's ownership stands in for it
// otherwise. With neither, the object does not count as a copy.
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
    // The owner's fighter stays off the scheduler, so the steering does not work against its own
    // movement.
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

// Emptying the handle lets OnDestroy follow an earlier direct call without a second removal.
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
    // Once the player has left the room the server has taken the fighter away: a state written
    // before the fighter is gone here would reach a server that no longer knows its view.
    const StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->networkClient && hub->networkClient->HasLeftRoom()) return;
    Vector3 position = Target()->Position();
    Vector3 sent{};
    const ControllerRigidbody* body = _instance ? _instance->ControllerRigidbody() : nullptr;
    // In the last case, 0.5 units moved in 0.1 s are sent as 5 per second. A first state, or one
    // whose timestamp has not advanced, then carries a zero velocity, since there is no time span
    // to divide by.
    if (velocitySource) {
        sent = velocitySource();
    } else if (body && body->RB()) {
        sent = Vector3(body->RB()->Velocity());
    } else if (written_ && info.timestamp > lastWrittenTime_) {
        sent = (position - lastWrittenPosition_) *
               static_cast<float>(1.0 / (info.timestamp - lastWrittenTime_));
    }
    // Kept even when the body supplied the velocity, so that a later fallback measures from the
    // latest state.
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
    // A late or repeated state ends here, before it can change the target.
    if (info.timestamp <= serverLastTimestamp) return;
    platform::GameNetwork* network = platform::GameNetwork::Current();
    double now = network ? network->ServerTime() : info.timestamp;
    Stamp(info.timestamp, now);
    pos = InArena(statePos);
    vel = ClampedSpeed(stateVel, maxStateSpeed);
    // A state stamped 10.0 and read at 10.2 is 0.2 s old, so a velocity of 5 puts the target 1
    // unit ahead. A stamp ahead of the clock gives an age of 0 instead of extrapolating backwards.
    deltaTime = static_cast<float>(
        std::clamp(now - info.timestamp, 0.0, static_cast<double>(maxExtrapolation)));
    target = InArena(pos + vel * deltaTime);
    // The first state has no earlier one to glide from, so the copy starts right on it.
    if (firstState) {
        firstState = false;
        Place(target);
        return;
    }
    Aim(Target()->Position());
    // Far beyond where steering would bring it in time (a state the copy missed the way to, a
    // peer's wild values before this state): the copy goes there at once.
    if (targetDistance > snapDistance) Place(target);
}

// The zero distance makes Step return no move, and the matching `prevPosition` keeps the jump out
// of `currentVelocity`.
void NetworkSync::Place(Vector3 at) {
    targetDistance = 0;
    target = at;
    Target()->SetPosition(at);
    prevPosition = at;
}

// With a last stamp of 10 and a clock of 12, a state stamped 99 stores 12, so one stamped 12.1 is
// still accepted.
void NetworkSync::Stamp(double timeStamp, double now) {
    serverLastTimestamp = std::max(serverLastTimestamp, std::min(timeStamp, now));
}

void NetworkSync::EasyUpdate() {
    platform::Transform* t = Target();
    Vector3 position = t->Position();
    // Taken before this frame's move, so it shows the displacement since the previous call, in
    // units per frame and not per second.
    currentVelocity = position - prevPosition;
    prevPosition = position;
    Vector3 move = Step(platform::Time::DeltaTime());
    if (move.x != 0 || move.y != 0 || move.z != 0) t->Translate(move);
}

void NetworkSync::Teleport(Vector3 position, double timeStamp) {
    platform::GameNetwork* network = platform::GameNetwork::Current();
    Stamp(timeStamp, network ? network->ServerTime() : timeStamp);
    vel = {};
    Place(InArena(position));
}

Vector3 NetworkSync::InArena(Vector3 p) {
    float minX = -kWorldLimit, maxX = kWorldLimit, minY = -kWorldLimit, maxY = kWorldLimit;
    const GameplayComponents* arena = GameplayComponents::instance.Get();
    const GameplayConfiguration* configuration = arena ? arena->arenaConfig.Get() : nullptr;
    // Bounds count only when both maxima exceed their minima, which also keeps each clamp range in
    // order. A map from -20 to 20 allows -30 to 30, so an x of 45 becomes 30.
    if (const ::Map* map = configuration ? configuration->Map() : nullptr;
        map && map->Max_x > map->Min_x && map->Max_y > map->Min_y) {
        minX = map->Min_x - kArenaMargin;
        maxX = map->Max_x + kArenaMargin;
        minY = map->Min_y - kArenaMargin;
        maxY = map->Max_y + kArenaMargin;
    }
    return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY),
            std::clamp(p.z, -kWorldLimit, kWorldLimit)};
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
    target = NetworkSync::InArena(statePos);
    platform::GameNetwork* network = platform::GameNetwork::Current();
    // Only recorded: a mob state has no velocity to extrapolate with, so its age does not shift
    // the target.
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
