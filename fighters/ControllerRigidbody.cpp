/*
 * Wraps the fighter's 2D body in small setters that do nothing while `rb` is null. The reset
 * methods go through the velocity setters, which overwrite the old value. Knock-back and lunge
 * take their horizontal sign from the facing, so callers pass unmirrored values, and both make the
 * body dynamic first, since a kinematic body does not respond to forces.
 */
#include "fighters/ControllerRigidbody.h"

#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerTransform.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/DamageProperty.h"

namespace {

platform::ForceMode2D ModeOf(ForceMode mode) {
    return mode == ForceMode::Impulse ? platform::ForceMode2D::Impulse
                                      : platform::ForceMode2D::Force;
}

}  // namespace

int ControllerRigidbody::Facing() const {
    ::ControllerTransform* facing = _instance ? _instance->ControllerTransform() : nullptr;
    // Without a fighter or its transform the facing counts as right, so the sign is never 0.
    return facing ? facing->Direction() : 1;
}

void ControllerRigidbody::SetKinematic(bool kinematic) {
    if (rb) rb->SetIsKinematic(kinematic);
}

void ControllerRigidbody::ForceKinemactic() {
    SetKinematic(true);
    ResetVelocity();
}

void ControllerRigidbody::ResetVelocity() {
    SetVelocity(0, 0);
}

void ControllerRigidbody::ResetVelocityX() {
    SetHorizontalVelocity(0);
}

void ControllerRigidbody::ResetVelocityY() {
    SetVerticalVelocity(0);
}

void ControllerRigidbody::SetHorizontalVelocity(float v) {
    if (rb) rb->SetVelocityX(v);
}

void ControllerRigidbody::SetVerticalVelocity(float v) {
    if (rb) rb->SetVelocityY(v);
}

void ControllerRigidbody::SetVelocity(float x, float y) {
    if (rb) rb->SetVelocity({x, y});
}

void ControllerRigidbody::IncreaseVelocity(::Axis axis, float value) {
    switch (axis) {
        case ::Axis::X:
            SetHorizontalVelocity(value);
            break;
        case ::Axis::Y:
            SetVerticalVelocity(value);
            break;
        default:
            break;
    }
}

void ControllerRigidbody::AddForce(platform::Vector2 force, ::ForceMode mode) {
    if (!rb) return;
    // Clearing the old motion makes the result independent of the speed before; a kinematic body
    // stays kinematic here.
    ResetVelocity();
    rb->AddForce(force, ModeOf(mode));
}

void ControllerRigidbody::AddForce(const ::DamageSettings& settings) {
    if (!rb) return;
    SetKinematic(false);
    ResetVelocity();
    // With facing +1, offset (2, 1) and force 5 the final push is (-10, 5); with facing -1 it is
    // (10, 5).
    platform::Vector2 push{settings.offset.x * static_cast<float>(-Facing()), settings.offset.y};
    rb->AddForce(push * settings.force, ModeOf(settings.forceMode));
}

void ControllerRigidbody::AddHorizontalForce(float force) {
    if (!rb) return;
    SetKinematic(false);
    // The velocity is not reset, so the impulse adds to the present motion.
    rb->AddForce({force * static_cast<float>(Facing()), 0}, platform::ForceMode2D::Impulse);
}

void ControllerRigidbody::ConfigureOnFly(bool fly) {
    ConfigureGravity(fly ? 0.0f : 2.0f);
    ConfigureDrag(fly ? 10.0f : 0.0f);
}

void ControllerRigidbody::ConfigureGravity(float value) {
    if (rb) rb->SetGravityScale(value);
}

void ControllerRigidbody::ConfigureDrag(float value) {
    if (rb) rb->SetDrag(value);
}
