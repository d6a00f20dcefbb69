/*
 * Takes a fighter out of play once and reports its death to the room after a delay. ExternalDeath
 * lets a listener act first, has DestroyInstance shut the other parts down, plays the death
 * animation and sound, and leaves the report to DeathOnNetwork. That order matters:
 * DestroyInstance stops the waits of the fighter's parts, so the delayed report may only be
 * scheduled after it.
 */
#include "fighters/ControllerDeath.h"

#include <utility>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerInstance.h"
#include "match/BackgroundConfiguration.h"
#include "match/CameraEffects.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkSync.h"
#include "match/PlayerCamera.h"
#include "match/RPCS.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "techniques/ControllerTechnique.h"

void ControllerDeath::Initialize(bool useEffect, bool hideHUD) {
    useDeathEffect = useEffect;
    hideHUDonDeath = hideHUD;
}

void ControllerDeath::ExternalDeath(int opponentId) {
    // A second killing blow stops here, so one death gives one report.
    if (!_instance || _instance->Dead) return;
    platform::Handle<ControllerDeath> self(this);
    // The listener is moved out and the member emptied before the call, so it runs once, and it
    // stays alive even if it destroys this part or sets a new listener.
    if (auto listener = std::move(OnDeath)) {
        OnDeath = nullptr;
        listener();
        // The listener may have ended the fighter, or killed it already.
        if (!self || _instance->Dead) return;
    }
    // Comes before the death animation, so that nothing the stopped parts play can replace it.
    DestroyInstance();
    if (_instance->Animation()) _instance->Animation()->SyncedAnimation("D");
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlaySound(kDeathSound);
    if (GameplayManager* match = GameplayManager::Instance()) match->OnPlayerDeath();
    // The callback keeps only the opponent's id and looks the arena and the room up when it runs,
    // since either may be gone by then.
    DeathOnNetwork([opponentId] {
        // The camera stays where the fighter fell and the backgrounds rest until the next spawn.
        if (GameplayComponents* arena = GameplayComponents::instance.Get()) {
            if (PlayerCamera* camera = arena->playerCamera.Get()) camera->GoodByeCamera();
            if (BackgroundConfiguration* layers = arena->backgroundConfiguration.Get())
                layers->EnableUpdate(false);
        }
        if (Room* room = Room::instance.Get()) room->Death(opponentId);
    });
}

void ControllerDeath::DeathOnNetwork(std::function<void()> callback) {
    if (useDeathEffect)
        if (GameplayComponents* arena = GameplayComponents::instance.Get())
            if (CameraEffects* effects = arena->CameraFX.Get()) effects->OnDeathEffect();
    // Bound to this part: a fighter that goes mid-way reports nothing.
    StartWait(kStreamEndDelay, [this, callback = std::move(callback)]() mutable {
        // The stream component goes before the report. Its pointer is cleared at once, so that
        // later code finds none instead of a destroyed one.
        if (_instance && _instance->NetworkSync()) {
            platform::GameObject::Destroy(_instance->NetworkSync());
            _instance->_networkSync = nullptr;
        }
        // Started inside the first wait, so the report comes after the sum of both delays, whether
        // or not there was a stream to end.
        StartWait(kReportDelay, std::move(callback));
    });
}

void ControllerDeath::DestroyInstance() {
    if (!_instance) return;
    PlayerInstance& p = *_instance;
    CallLink(p.partLinks.EnableCameraMovement, false);
    if (::ControllerMovement* movement = p.ControllerMovement()) movement->ExternalStop();
    if (::ControllerFly* flight = p.ControllerFly(); flight && p.Fly()) flight->ExternalStop();
    if (::ControllerTransformation* stage = p.TransformationController();
        stage && p.OnTransformation)
        stage->Dispose();
    if (::ControllerJump* jump = p.ControllerJump()) jump->Dispose();
    if (p.ControllerRigidbody()) p.ControllerRigidbody()->ForceKinemactic();
    if (p.NetworkPlayer()) p.NetworkPlayer()->PlayerDeath();
    // Ends the waits still pending on the parts, such as a hurt cooldown or a dash's end, which
    // would otherwise bring the fighter back to idle or walking. The landing timer belongs to the
    // shared scheduler and is not reached by this; the damage part's Dispose below cancels it.
    for (platform::Behaviour* part : p.gameObject->GetComponents<platform::Behaviour>())
        part->StopAllWaits();
    // From here on Damage and a repeated ExternalDeath return at once.
    p.Dead = true;
    if (::ControllerTechnique* casting = p.ControllerTechnique()) casting->OnDeath();
    if (p.ControllerDamage()) p.ControllerDamage()->Dispose();
    if (p.Renderer()) p.Renderer()->Dispose();
    // The dash's end timer was stopped above, so this call is what ends a running dash: it hides
    // the aura and removes the physics-step entry.
    if (::ControllerDash* dash = p.ControllerDash()) dash->OnDeath();
    if (GameplayComponents* arena = GameplayComponents::instance.Get())
        if (GameplayConfiguration* configuration = arena->arenaConfig.Get())
            configuration->EnableGameplayWindow(false);
    if (JoystickController* joystick = JoystickController::Instance()) joystick->ResetComponent();
    if (p.ControllerCharging()) p.ControllerCharging()->OnDeath();
    p.gameObject->SetLayer(kDeadLayer);
}
