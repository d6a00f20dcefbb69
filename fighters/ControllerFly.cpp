/*
 * Moves a fighter through two kinds of flight by setting its velocity every frame. The held-input
 * flight puts this object on the update list and runs until energy runs out or a stop is called;
 * the automatic one lists a separate step bound to a fixed direction. Both share updateStarted, so
 * a second insertion is skipped while one is listed. Each has its own stop: EndFlight for the
 * first, ExternalFlyStop for the second.
 */
#include "fighters/ControllerFly.h"

#include <string>

#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/PlayerInstance.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "records/UserTechnique.h"

namespace {

bool OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

}  // namespace

ControllerFly::ControllerFly() = default;
ControllerFly::~ControllerFly() = default;

void ControllerFly::RequestFly() {
    if (_instance->ChargeEnergy <= 0) return;
    _instance->fly = true;
    _instance->ControllerRigidbody()->ConfigureOnFly(true);
    _instance->Animation()->SyncedAnimation(
        _instance->IsDirectionPressed() ? FlyOnMovementAnimation : FlyWithoutMovementAnimation);
    RegisterUpdate();
}

void ControllerFly::RegisterUpdate() {
    if (updateStarted) return;
    _instance->ControllerUpdate()->InsertUpdate(this);
    updateStarted = true;
}

// The fly flag is cleared before StopFly resumes walking; UpdateAnimation would otherwise still
// pick the flying animation.
void ControllerFly::EndFlight() {
    updateStarted = false;
    _instance->fly = false;
    _instance->ControllerRigidbody()->ConfigureOnFly(false);
    _instance->ControllerUpdate()->RemoveUpdate(this);
}

void ControllerFly::StopFly() {
    EndFlight();
    // Held input restarts movement, which picks its own animation, so the choices below serve a
    // fighter with nothing held. In the air with two jump speeds, one used jump gives J1 and two
    // give J2.
    if (_instance->ControllerMovement()->ResumeFromHeldInput()) return;
    ControllerAnimation* animation = _instance->Animation();
    ControllerJump* jump = _instance->ControllerJump();
    if (_instance->Grounded) {
        animation->SyncedAnimation(animation->IdleAnimation());
    } else if (!jump->IsJumpAvaiable()) {
        animation->SyncedAnimation("J2");
    } else {
        animation->SyncedAnimation(jump->CurrentJump() % 2 == 1 ? "J1" : "J2");
    }
}

void ControllerFly::ExternalStop() {
    EndFlight();
}

void ControllerFly::ForceFly(platform::Vector2 direction) {
    automaticMovement =
        std::make_unique<CustomEasyUpdate>([this, direction] { AutomaticMovement(direction); });
    _instance->ControllerRigidbody()->ConfigureOnFly(true);
    _instance->ControllerRigidbody()->SetKinematic(false);
    if (updateStarted) return;
    _instance->ControllerUpdate()->InsertUpdate(automaticMovement.get());
    updateStarted = true;
}

void ControllerFly::AutomaticMovement(platform::Vector2 angle) {
    float speed = _instance->Attributes()->FlySpeed;
    // With FlySpeed 4 and direction (0.6, 0.8) the velocity is (2.4, 6.4).
    _instance->ControllerRigidbody()->SetVelocity(angle.x * speed, angle.y * speed * 2);
}

void ControllerFly::ExternalFlyStop() {
    updateStarted = false;
    _instance->ControllerRigidbody()->ConfigureOnFly(false);
    if (automaticMovement) _instance->ControllerUpdate()->RemoveUpdate(automaticMovement.get());
}

void ControllerFly::EasyUpdate() {
    if (_instance->ChargeEnergy <= 0) {
        StopFly();
        return;
    }
    ControllerAttributes* attributes = _instance->Attributes();
    _instance->ControllerRigidbody()->SetVelocity(
        attributes->MovementSpeed() *
            static_cast<float>(_instance->ControllerMovement()->Direction()),
        attributes->FlySpeed);
    // The amount is negative and scaled by the frame time: a rate of 2 over a 0.02 s frame takes
    // 0.04. Without a hub or network client OnLobby is false, so energy burns.
    if (!OnLobby())
        _instance->ControllerCharging()->IncreaseEnergy(-attributes->FlyEnergyRate() *
                                                        platform::Time::DeltaTime());
}
