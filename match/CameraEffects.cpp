/*
 * Shakes the camera by switching its animator on and off, and zooms it on a death. A short shake
 * ends through a wait and a continuous one through its flag; they share one animator, so each
 * checks the flag before stopping it. The zoom runs separately in Update.
 */
#include "match/CameraEffects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"

namespace {

// Where the camera rests under its rig.
constexpr platform::Vector3 kRest{0, 0, -10};

}  // namespace

void CameraEffects::Recentre() {
    gameObject->transform.SetLocalPosition(kRest);
}

void CameraEffects::OnMelee() {
    // A hit during a running shake neither extends nor restarts it.
    if (handle.Valid()) return;
    if (platform::Animator* shake = animator.Get()) shake->SetEnabled(true);
    Recentre();
    platform::Handle<CameraEffects> self(this);
    handle = StartWait(cooldown, [self] {
        CameraEffects* effects = self.Get();
        if (!effects) return;
        // Cleared so that the next hit can start a new shake.
        effects->handle = {};
        // A continuous shake started meanwhile keeps the animator running.
        if (platform::Animator* shake = effects->animator.Get();
            shake && !effects->cameraMovementEnabled)
            shake->SetEnabled(false);
        if (!effects->cameraMovementEnabled) effects->Recentre();
    });
}

void CameraEffects::EnableCameraMovement(bool on) {
    if (on) {
        cameraMovementEnabled = true;
        if (platform::Animator* shake = animator.Get()) shake->SetEnabled(true);
        return;
    }
    // Without this return, switching off a shake that was never on would cut a short one.
    if (!cameraMovementEnabled) return;
    cameraMovementEnabled = false;
    if (platform::Animator* shake = animator.Get()) shake->SetEnabled(false);
    Recentre();
}

void CameraEffects::OnDeathEffect() {
    zooming_ = true;
    elapsed_ = 0;
    // Remembered so that Update skips the starting frame and the start size is kept for it.
    startFrame_ = platform::Time::FrameCount();
    finalValue = defaultSize;
    if (platform::Camera* camera = cameraParam.Get()) camera->orthographicSize = defaultSize;
}

// One step a frame, from the frame after the zoom started.
void CameraEffects::Update() {
    if (!zooming_ || platform::Time::FrameCount() == startFrame_) return;
    elapsed_ += platform::Time::DeltaTime();
    if (elapsed_ >= kZoomTime) {
        zooming_ = false;
        finalValue = toSize;
    } else {
        // At 0.25 s of 0.5 the share is 0.5, so 2.5 to 1.6 gives 2.05.
        finalValue = platform::Mathf::Lerp(defaultSize, toSize, elapsed_ / kZoomTime);
    }
    if (platform::Camera* camera = cameraParam.Get()) camera->orthographicSize = finalValue;
}
